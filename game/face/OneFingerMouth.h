// The one-finger mouth, for a child who cannot pull with two fingers: while the play
// option is on, a finger alone on the mouth pulls it as two fingers would, its partner
// mirrored across the mouth's middle. Drawn apart or together sideways it is the smile;
// moved up or down it is the zigzag (both fingers travel together).
#pragma once
#include "engine/core/input.h"
#include "engine/core/mathutil.h"

namespace mw::one_finger_mouth {

// The partner's start for a finger that went down at `start`, `centre` being the mouth's
// middle on the screen: across the middle, at least `minHalfGap` pixels from it, so a
// finger put right on the middle still has a partner apart from it.
Vec3 partnerStart(const Vec3& start, const Vec3& centre, float minHalfGap);
// The partner of the finger now: it moves as the finger does up and down, and the other
// way sideways, from its own start.
Touch partner(const Touch& finger, const Vec3& start, const Vec3& partnerStart);

// The mode a finger and its partner choose once the finger has moved `minMove` pixels
// from its start, as two fingers would (1 the smile: they draw apart or together more
// than they travel; 0 the zigzag), -1 before. Two real fingers never keep their gap to
// the pixel, so theirs is chosen as the gap changes; a partner does, up and down.
int mode(const Vec3& start, const Vec3& partnerStart, const Touch& finger, const Touch& partner, float minMove);

// The least half gap, as a share of the screen's height.
inline constexpr float kMinHalfGapShare = 0.04f;
// How far the finger goes before the mode is chosen, pixels.
inline constexpr float kChooseAfterPixels = 8;

}  // namespace mw::one_finger_mouth
