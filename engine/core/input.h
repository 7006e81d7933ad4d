// Input state of one frame: touches with phases, the primary pointer, keys and typing.
// The platform's events (translated here, in one place) and an input script fill one
// FrameEvents before the frame runs; the frame hands it to Input.
#pragma once
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/mathutil.h"
#include "engine/core/object.h"

namespace mw {
struct PlatformEvent;
}

namespace mw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
const char* touchPhaseName(TouchPhase p);
bool parseTouchPhase(const std::string& s, TouchPhase& out);

struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0, 0};       // pixels, origin bottom-left
  Vec2 deltaPosition{0, 0};  // movement this frame
  // Who owns the touch, for its whole life: nobody until the first claim.
  bool claimed = false;
  Ref<GameObject> claimedBy;  // what it was claimed for (may be gone since)
};

// What a backend or a script reports before a frame: raw finger events.
struct TouchEvent {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;  // Began, Moved, Ended, Canceled (Stationary = no-op)
  Vec2 position{0, 0};
};

// One piece of typing, in the order it happened: typed UTF-8 text, a key pressed
// between pieces of text (Backspace, Return, Escape … for an input field), or the text an
// input method is composing (shown in the field, not typed yet; empty when it is done).
struct Keystroke {
  std::string text;  // typed text, the composition, or empty for a key
  std::string key;   // the key's name, or empty for text
  bool composing = false;
};

// Everything one frame is told before it runs: fingers, keys, typing, a new screen size
// and whether the window is closing.
struct FrameEvents {
  std::vector<TouchEvent> touches;
  std::vector<std::pair<std::string, bool>> keys;  // key name, down
  std::vector<Keystroke> typing;                   // text and key presses in order
  int screenWidth = 0, screenHeight = 0;           // a new screen size; 0 = unchanged
  bool quit = false;

  void touch(int id, TouchPhase phase, Vec2 position) { touches.push_back({id, phase, position}); }
  void key(const std::string& name, bool down);  // a press also joins the typing
  void text(const std::string& utf8);
  void composing(const std::string& utf8);
  // The platform's events, translated: fingers, keys, typed text, resize, quit.
  void add(const std::vector<PlatformEvent>& events);
};

class Input {
 public:
  // Frame boundary: apply this frame's events and compute phases.
  // Touches that ended or were cancelled last frame are dropped; the others become
  // Stationary unless moved again. A Began and an Ended for one id in one frame yield a
  // Began this frame and an Ended the next frame, so no press is lost.
  void beginFrame(const FrameEvents& events);
  void beginFrame(const std::vector<TouchEvent>& touches, const std::vector<std::pair<std::string, bool>>& keys);

  // The touches the game sees: every finger but the withheld ones.
  int touchCount() const { return int(touches_.size()); }
  const std::vector<Touch>& touches() const { return touches_; }
  const Touch& touch(int i) const { return touches_.at(size_t(i)); }
  const Touch* touchById(int id) const;

  // Primary pointer: the first finger (or the mouse, which backends report as finger 0).
  bool pointerDown() const { return pointerDown_; }      // pressed this frame
  bool pointerHeld() const { return pointerHeld_; }      // held
  bool pointerUp() const { return pointerUp_; }          // released this frame
  Vec3 pointerPosition() const { return Vec3(pointerPos_, 0); }
  // The id of the finger that is the pointer this frame (also in the frame it lifts), or -1.
  int pointerId() const { return pointerTouch_; }

  // Who owns a touch. A touch belongs to nobody until it is claimed, and the first claim
  // holds until the touch ends. The interface claims a press that begins on one of its
  // targets, for that target, before anything else sees the frame; the painter, the face,
  // the swipe and the props ask before they act on a touch, and one that takes a free
  // touch claims it. `by` is what it is claimed for (may be null). False when there is no
  // such touch or another claim holds it already.
  bool claimTouch(int id, GameObject* by);
  bool touchClaimed(int id) const;
  // What the touch was claimed for (null when free, or when that object is gone).
  GameObject* touchOwner(int id) const;
  bool pointerClaimed() const { return touchClaimed(pointerTouch_); }
  GameObject* pointerOwner() const { return touchOwner(pointerTouch_); }

  bool key(const std::string& name) const { return held_.count(name) > 0; }
  bool keyDown(const std::string& name) const { return pressed_.count(name) > 0; }
  bool keyUp(const std::string& name) const { return released_.count(name) > 0; }
  bool anyKey() const { return !held_.empty(); }
  // This frame's typing, in order (for the selected input field).
  const std::vector<Keystroke>& typing() const { return typing_; }

  void reset();

  // Every finger, the withheld ones too (for the one that withholds them).
  const std::vector<Touch>& allTouches() const { return tracked_; }
  // Takes the finger away from the game from now until it lifts: it leaves touches()
  // and never becomes the primary pointer (a debug window under it owns it).
  // (Not a claim: a claimed touch stays in touches() with its owner marked.)
  void withhold(int id);
  bool withheld(int id) const { return withheld_.count(id) > 0; }

 private:
  void publish();  // touches() and the primary pointer from the tracked fingers

  std::vector<Touch> tracked_;
  std::vector<Touch> touches_;
  std::set<int> withheld_;
  bool heldBefore_ = false;  // the pointer's state before this frame's fingers
  int primaryBefore_ = -1;
  std::vector<TouchEvent> carried_;  // events deferred to the next frame
  int primaryId_ = -1;
  int pointerTouch_ = -1;
  bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
  Vec2 pointerPos_{0, 0};
  std::set<std::string> held_, pressed_, released_;
  std::vector<Keystroke> typing_;
};

}  // namespace mw
