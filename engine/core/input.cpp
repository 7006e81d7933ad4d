#include "engine/core/input.h"

#include <algorithm>

#include "platform/platform.h"

namespace mw {

void FrameEvents::key(const std::string& name, bool down) {
  keys.emplace_back(name, down);
  if (down) typing.push_back({"", name});
}

void FrameEvents::text(const std::string& utf8) {
  if (!utf8.empty()) typing.push_back({utf8, ""});
}

void FrameEvents::composing(const std::string& utf8) { typing.push_back({utf8, "", true}); }

void FrameEvents::add(const std::vector<PlatformEvent>& events) {
  for (const PlatformEvent& e : events) {
    switch (e.kind) {
      case PlatformEvent::FingerDown: touch(e.id, TouchPhase::Began, {e.x, e.y}); break;
      case PlatformEvent::FingerMove: touch(e.id, TouchPhase::Moved, {e.x, e.y}); break;
      case PlatformEvent::FingerUp: touch(e.id, TouchPhase::Ended, {e.x, e.y}); break;
      case PlatformEvent::FingerCancel: touch(e.id, TouchPhase::Canceled, {e.x, e.y}); break;
      case PlatformEvent::KeyDown: key(e.text, true); break;
      case PlatformEvent::KeyUp: key(e.text, false); break;
      case PlatformEvent::TextInput: text(e.text); break;
      case PlatformEvent::TextEditing: composing(e.text); break;
      case PlatformEvent::Resize:
        // The last size of the frame counts; a window shrunk to nothing keeps the old one.
        if (e.x >= 1 && e.y >= 1) {
          screenWidth = int(e.x);
          screenHeight = int(e.y);
        }
        break;
      case PlatformEvent::Quit: quit = true; break;
    }
  }
}

const char* touchPhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "canceled";
  }
  return "?";
}
bool parseTouchPhase(const std::string& s, TouchPhase& out) {
  static const std::pair<const char*, TouchPhase> t[] = {
      {"began", TouchPhase::Began},       {"moved", TouchPhase::Moved},
      {"stationary", TouchPhase::Stationary}, {"ended", TouchPhase::Ended},
      {"canceled", TouchPhase::Canceled}, {"cancelled", TouchPhase::Canceled}};
  for (auto& [n, p] : t)
    if (s == n) { out = p; return true; }
  return false;
}

const Touch* Input::touchById(int id) const {
  for (auto& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

void Input::reset() { *this = Input(); }

bool Input::claimTouch(int id, GameObject* by) {
  for (Touch& t : tracked_)
    if (t.id == id) {
      if (t.claimed) return t.claimedBy.get() == by && by != nullptr;
      t.claimed = true;
      t.claimedBy = Ref<GameObject>(by);
      for (Touch& seen : touches_)
        if (seen.id == id) seen = t;
      return true;
    }
  return false;
}

bool Input::touchClaimed(int id) const {
  const Touch* t = id < 0 ? nullptr : touchById(id);
  return t && t->claimed;
}

GameObject* Input::touchOwner(int id) const {
  const Touch* t = id < 0 ? nullptr : touchById(id);
  return t ? t->claimedBy.get() : nullptr;
}

void Input::beginFrame(const std::vector<TouchEvent>& touches,
                       const std::vector<std::pair<std::string, bool>>& keys) {
  FrameEvents e;
  e.touches = touches;
  for (auto& [name, down] : keys) e.key(name, down);
  beginFrame(e);
}

void Input::publish() {
  touches_.clear();
  for (const Touch& t : tracked_)
    if (!withheld_.count(t.id)) touches_.push_back(t);
  // 2. primary pointer follows the first finger the game sees
  bool wasHeld = heldBefore_;
  primaryId_ = primaryBefore_;
  if (primaryId_ >= 0 && withheld_.count(primaryId_)) primaryId_ = -1;
  pointerDown_ = pointerUp_ = false;
  const Touch* first = nullptr;
  if (primaryId_ >= 0) first = touchById(primaryId_);
  if (!first) {
    // Only a finger that goes down now becomes the pointer: one left on the screen when
    // the pointer's finger lifts was never pressed as the pointer, so it must not report
    // a hold or a release without a press.
    for (const Touch& t : touches_)
      if (t.phase == TouchPhase::Began) {
        first = &t;
        primaryId_ = t.id;
        break;
      }
  }
  pointerTouch_ = first ? first->id : -1;
  if (first) {
    pointerPos_ = first->position;
    if (first->phase == TouchPhase::Began) {
      pointerDown_ = true;
      pointerHeld_ = true;
    } else if (first->phase == TouchPhase::Ended || first->phase == TouchPhase::Canceled) {
      pointerUp_ = wasHeld;
      pointerHeld_ = false;
      primaryId_ = -1;
    } else {
      pointerHeld_ = true;
    }
  } else {
    if (wasHeld) pointerUp_ = true;
    pointerHeld_ = false;
    primaryId_ = -1;
  }
}

void Input::withhold(int id) {
  if (withheld_.insert(id).second) publish();
}

void Input::beginFrame(const FrameEvents& frameEvents) {
  const std::vector<TouchEvent>& eventsIn = frameEvents.touches;
  // 1. touches that finished last frame leave; the rest become stationary
  tracked_.erase(std::remove_if(tracked_.begin(), tracked_.end(),
                                [](const Touch& t) {
                                  return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                }),
                 tracked_.end());
  for (auto& t : tracked_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0);
  }
  std::vector<TouchEvent> events = std::move(carried_);
  carried_.clear();
  events.insert(events.end(), eventsIn.begin(), eventsIn.end());
  std::vector<int> begunNow;
  // Fingers whose remaining events of this frame wait for the next one, in order: after
  // a press that must stay visible for a frame, or after a lift followed by a new press.
  std::vector<int> deferred;
  auto isIn = [](const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); };
  for (const TouchEvent& e : events) {
    if (isIn(deferred, e.id)) {
      carried_.push_back(e);
      continue;
    }
    Touch* t = nullptr;
    for (auto& x : tracked_)
      if (x.id == e.id) t = &x;
    switch (e.phase) {
      case TouchPhase::Began:
        if (t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)) {
          // Lifted earlier this frame: the new press is next frame's.
          carried_.push_back(e);
          deferred.push_back(e.id);
        } else if (t) {  // a finger that never lifted: treat as a move
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
          if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
        } else {
          tracked_.push_back(Touch{e.id, TouchPhase::Began, e.position, Vec2(0)});
          begunNow.push_back(e.id);
        }
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (t) {
          if (e.position != t->position) {
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
          }
        }
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (t) {
          if (isIn(begunNow, e.id)) {
            carried_.push_back(e);  // keep the press visible for one frame
            deferred.push_back(e.id);
          } else {
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = e.phase;
          }
        }
        break;
    }
  }
  // A claimed finger is given back once it has left.
  for (auto it = withheld_.begin(); it != withheld_.end();)
    it = std::any_of(tracked_.begin(), tracked_.end(), [&](const Touch& t) { return t.id == *it; }) ? std::next(it)
                                                                                                  : withheld_.erase(it);
  heldBefore_ = pointerHeld_;
  primaryBefore_ = primaryId_;
  publish();

  // 3. keys and typing
  pressed_.clear();
  released_.clear();
  typing_ = frameEvents.typing;
  for (auto& [name, down] : frameEvents.keys) {
    if (down) {
      if (!held_.count(name)) pressed_.insert(name);
      held_.insert(name);
    } else {
      if (held_.erase(name)) released_.insert(name);
    }
  }
}

}  // namespace mw
