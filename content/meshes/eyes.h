// Eye parts, in an eye-centred frame looking toward -z: eyeball, iris with pupil and
// highlight, eyelid shells.
#pragma once
#include "engine/core/mesh.h"

namespace mw {

Mesh buildEyeball(float radius);
// Iris, pupil and highlight as a cap, in the pupil's frame (its origin on the eyeball
// front, at (0, 0, -radius) of the eye).
Mesh buildIris(float radius, float irisFraction, const Color& iris);
// An eyelid shell: the top one covers from its edge up, the bottom one from its edge down.
constexpr float kTopLidEdgeDeg = 46.f, kBotLidEdgeDeg = -52.f;
Mesh buildEyelid(float radius, bool top, const Color& skin);

}  // namespace mw
