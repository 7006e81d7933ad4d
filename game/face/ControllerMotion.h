// What the facial controllers share: the still/moving test over the last positions that
// starts and stops the manipulation sound, the spring-back tween, and the look-target
// glide toward a controller reached through its handle.
#pragma once
#include <vector>

#include "engine/core/describe.h"

namespace mw {

class GameManagerScript;

namespace controller_motion {

// True when every element equals the first (squared distance below 1e-10); empty → true.
bool allTheSame(const std::vector<Vec3>& list);

// Appends p (keeping at most five), then starts or stops the manipulation sound `soundId`.
void trackMotion(std::vector<Vec3>& lastPoints, const Vec3& p, bool& soundLaunched, int soundId);

// Locks a controller while the face may not be modified: its collider is on exactly
// while `canModify` (every kind of facial controller, so none can be picked up outside
// the grimace workshop), and a manipulation sound still playing when it locks stops.
void lockWhenNotModifiable(Component* self, bool canModify, bool& soundLaunched, int soundId);

// Tweens the local position to `to` over 0.35 s, out-elastic; `done` on completion.
void springBack(Component* self, const Vec3& to, std::function<void()> done);

// A controller's limits: it is held inside `drag` while clamped, and springs back to the
// nearest point inside `release` when let go outside them.
struct Limits {
  Vec3 dragLo, dragHi;
  Vec3 releaseLo, releaseHi;
};

// The clamping and spring-back step of a facial controller. While `isClamped`, the local
// position is held inside the drag limits; when the number of touches is not exactly one and
// it lies outside the release limits, `isClamped` clears and, unless `arKit`, a spring-back
// to the nearest point inside them starts whose completion calls `clamped`. Returns the local
// position as the clamp left it (a spring-back only moves it on later frames).
Vec3 clampAndRelease(Component* self, const Limits& limits, bool& isClamped, bool arKit,
                     std::function<void()> clamped);

// The handle rule: when the object dragged last is a handle of this controller, glide the
// hub's look target to the controller (0.15 s) on the press, then keep it there.
// Any failure inside is ignored so the frame goes on.
void aimLookTargetThroughHandle(Component* self, GameManagerScript* hub, bool& movingEyes,
                                std::function<void()> glideDone);

// Bounds check with the engine's approximate comparison, per axis.
bool differs(const Vec3& a, const Vec3& b);

}  // namespace controller_motion
}  // namespace mw
