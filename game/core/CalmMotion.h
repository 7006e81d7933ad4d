// What moves instead of the bounces and glides while reduced motion is on: a tool that
// would slide in shows at its resting place and fades in, one that would slide out fades
// out where it is and then waits, hidden, at the place its slide would have left it; a
// camera that would glide cuts to its view behind a short soft fade ("CalmVeil", a
// picture over the scene under the interface, found by its name).
#pragma once
#include "engine/core/mathutil.h"

namespace mw {

class Component;
class World;
namespace ui {
class RectTransform;
}

namespace calm_motion {

// The fades take the slide's tag and owner, so the slides' kills stop them too.
void fadeIn(World& w, ui::RectTransform* tool, Vec2 restingPlace, const char* tag, Component* owner);
void fadeOut(World& w, ui::RectTransform* tool, Vec2 awayPlace, const char* tag, Component* owner);
// The soft fade over a camera cut.
void veil(World& w);

inline constexpr const char* kVeilName = "CalmVeil";
inline constexpr float kVeilAlpha = 0.7f;
inline constexpr float kVeilSeconds = 0.3f;

}  // namespace calm_motion
}  // namespace mw
