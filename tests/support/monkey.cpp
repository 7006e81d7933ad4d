/*
 * Plays seeded random gestures into a character scene and collects what goes wrong. run aims at
 * each workshop for a quarter of the frames: chooseAction builds a Plan, one list of touch events
 * per frame, and play feeds it to the session, with checkFrame after each frame. Failures pass
 * through fail into the report that summary prints. The gestures draw from one generator state, so
 * adding or removing a single draw changes the rest of the run for a given seed. run also sets
 * navRef_, the two button rectangles and logSeen_, which the helpers need before the first
 * gesture.
 */
#include "tests/support/monkey.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "content/character_def.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_camera.h"
#include "game/face/EyeControllerScript.h"
#include "game/makeup_hair/HairSystemScript.h"

namespace mw {

namespace {

// Game seconds credited to a played frame; run also turns its requested time into frames with it,
// so 60 s is 3600 frames.
constexpr float kFrameDt = 1.0f / 60.0f;

// Log lines that only a fault writes.
const char* const kFaultLines[] = {
    "Incorrect opening Event", "Incorrect closing Event", "Routine ended by an error",
    "Routine couldn't be started", "Tween stopped by an error", "Interface binding ", "Animator \"",
};


std::vector<TouchEvent> one(int id, TouchPhase ph, Vec2 at) { return {TouchEvent{id, ph, at}}; }

}  // namespace

std::string MonkeyReport::summary() const {
  std::ostringstream o;
  o << "monkey seed " << seed << ": " << seconds << " s of play in " << frames << " frames (makeup "
    << workshopSeconds[0] << " s, grimace " << workshopSeconds[1] << " s, hair " << workshopSeconds[2]
    << " s, pose " << workshopSeconds[3] << " s); objects " << objectsAtStart << " -> " << objectsAtEnd << "; ";
  bool first = true;
  for (const auto& [k, n] : actions) {
    o << (first ? "" : ", ") << k << " " << n;
    first = false;
  }
  o << "\n";
  if (failures.empty()) o << "no failures\n";
  for (const std::string& f : failures) o << "FAIL " << f << "\n";
  return o.str();
}

// A xorshift state of zero would stay zero, so the added constant gives seed 0 a usable start; the
// multiplication sets neighbouring seeds far apart.
Monkey::Monkey(uint64_t seed) : seed_(seed), state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}

uint32_t Monkey::next() {
  // xorshift64*
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return uint32_t((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}
// The shift leaves 24 bits, which a float holds exactly, so the fraction runs from 0 to just under
// 1.
float Monkey::uniform(float lo, float hi) { return lo + (hi - lo) * float(next() >> 8) / float(1u << 24); }
// Gives 0 to n - 1; used as a condition, pick(3) holds about two times in three. With n at 0 or
// below nothing is drawn.
int Monkey::pick(int n) { return n <= 0 ? 0 : int(next() % uint32_t(n)); }

Vec2 Monkey::anyPoint(const CharacterSession& s) {
  return Vec2(uniform(0, float(s.w->screenWidth())), uniform(0, float(s.w->screenHeight())));
}

Vec2 Monkey::nearHead(const CharacterSession& s) {
  Vec2 c(float(s.w->screenWidth()) * 0.5f, float(s.w->screenHeight()) * 0.55f);
  if (HairSystemScript* hair = s.hub ? s.hub->Sc_HairSystem.get() : nullptr)
    if (GameObject* head = hair->HeadParent.get()) c = s.screenOf(head->transform().position());
  // On a 1080 pixel wide screen r is 378: up to 378 to either side, 227 towards smaller y and 454
  // towards larger y.
  float r = float(s.w->screenWidth()) * 0.35f;
  return c + Vec2(uniform(-r, r), uniform(-r * 0.6f, r * 1.2f));
}

// The name is looked up among inactive objects too, then refused unless it is active in the
// hierarchy. The point is written even when the centre lies off the screen, so callers may use it
// only after true.
bool Monkey::controlPoint(const CharacterSession& s, const std::string& name, Vec2& at) const {
  GameObject* g = s.w->findIncludingInactive(name);
  if (!g || !g->activeInHierarchy()) return false;
  auto* rt = g->getComponent<ui::RectTransform>();
  if (!rt) return false;
  ui::Rect r = rt->screenRect(s.hub ? s.hub->UICamera.get() : nullptr);
  at = r.center();
  return at.x >= 0 && at.y >= 0 && at.x <= float(s.w->screenWidth()) && at.y <= float(s.w->screenHeight());
}

// A press on the change-character button leaves the character scene, one on the gear
// covers it with the options: the monkey plays inside the scene, so its presses land
// beside those two buttons.
Vec2 Monkey::avoidExit(Vec2 at) const {
  // A zero width stands for a button that run did not find. A point inside keeps its x and drops
  // to 10 pixels below the rectangle's y.
  for (const ui::Rect& r : {exit_, options_})
    if (r.width > 0 && r.contains(at)) at.y = r.y - 10;
  return at;
}

// Press and release share one point, with zero to three eventless frames between them, so both
// very short and slightly longer taps occur.
Monkey::Plan Monkey::tap(Vec2 at) {
  at = avoidExit(at);
  Plan p{one(0, TouchPhase::Began, at)};
  for (int i = pick(4); i > 0; --i) p.push_back({});
  p.push_back(one(0, TouchPhase::Ended, at));
  return p;
}

Monkey::Plan Monkey::drag(Vec2 from, Vec2 to, int frames) {
  from = avoidExit(from);
  Plan p{one(0, TouchPhase::Began, from)};
  // Counting from 1 puts the last move exactly on the end point: 3 frames give 1/3, 2/3 and 1.
  // Only the start went through avoidExit, since it is the press that must miss the buttons.
  for (int i = 1; i <= frames; ++i) p.push_back(one(0, TouchPhase::Moved, glm::mix(from, to, float(i) / float(frames))));
  p.push_back(one(0, TouchPhase::Ended, to));
  return p;
}

Monkey::Plan Monkey::twoFingers(Vec2 a0, Vec2 a1, Vec2 b0, Vec2 b1, int frames) {
  a0 = avoidExit(a0);
  b0 = avoidExit(b0);
  Plan p{one(0, TouchPhase::Began, a0)};
  p.push_back(one(1, TouchPhase::Began, b0));
  for (int i = 1; i <= frames; ++i) {
    float t = float(i) / float(frames);
    // Both moves travel in the same frame, as the game would see two fingers moving together; the
    // presses and lifts come one frame apart.
    p.push_back({TouchEvent{0, TouchPhase::Moved, glm::mix(a0, a1, t)}, TouchEvent{1, TouchPhase::Moved, glm::mix(b0, b1, t)}});
  }
  // either finger may lift first
  if (pick(2)) {
    p.push_back(one(1, TouchPhase::Ended, b1));
    p.push_back(one(0, TouchPhase::Ended, a1));
  } else {
    p.push_back(one(0, TouchPhase::Ended, a1));
    p.push_back(one(1, TouchPhase::Ended, b1));
  }
  return p;
}

// A child with the shower: grab it (or just miss it), wander over the head for a while,
// now and then a second finger on an arrow, then let go.
Monkey::Plan Monkey::shower(const CharacterSession& s) {
  MenusAnimationsManager* nav = s.nav;
  Vec2 grab(0);
  if (nav && nav->T_ShowerReference)
    grab = ui::worldToScreen(s.hub ? s.hub->UICamera.get() : nullptr, nav->T_ShowerReference->transform().position());
  grab += Vec2(uniform(-80, 80), uniform(-80, 80));
  Plan p{one(0, TouchPhase::Began, grab)};
  int frames = 10 + pick(200);
  // The second finger's tap comes near the end of the hold, so the shower finger often
  // lifts while the backdrop is still moving.
  int secondAt = pick(3) == 0 ? std::max(0, frames - 3 - pick(30)) : -1;
  Vec2 at = grab;
  Vec2 arrow;
  // The arrow's place is taken while the plan is built. If it cannot be touched at that moment,
  // the second finger is left out.
  bool arrowOk = controlPoint(s, pick(2) ? "NextWorkShopButton" : "PreviousWorkShopButton", arrow);
  const float H = float(s.w->screenHeight());
  for (int i = 0; i < frames; ++i) {
    at += Vec2(uniform(-25, 25), uniform(-30, 30));
    at.y = std::clamp(at.y, 0.f, H);
    std::vector<TouchEvent> f{TouchEvent{0, TouchPhase::Moved, at}};
    if (arrowOk && i == secondAt) f.push_back(TouchEvent{1, TouchPhase::Began, arrow});
    // secondAt is at most frames - 3, so the lift at secondAt + 2 still falls inside the loop and
    // the second finger is never left down. With 100 frames and a pick of 12 it presses at 85 and
    // lifts at 87.
    if (arrowOk && secondAt >= 0 && i == secondAt + 2) f.push_back(TouchEvent{1, TouchPhase::Ended, arrow});
    p.push_back(std::move(f));
  }
  p.push_back(one(0, TouchPhase::Ended, at));
  return p;
}

// Returns the frames of one action and names it in kind, which run counts. A control that cannot
// be touched now is no failure: the choice falls through to the later cases and ends at idle.
Monkey::Plan Monkey::chooseAction(CharacterSession& s, int target, std::string& kind) {
  MenusAnimationsManager* nav = s.nav;
  const float W = float(s.w->screenWidth());
  Vec2 at;
  // Back toward the workshop being played, through an arrow as a finger would.
  if (nav && nav->ActualWorkshop != target && nav->B_CanSwipe && pick(5) != 0) {
    // One arrow press per call: from workshop 0 with target 2 it presses the next arrow, and the
    // following call judges the position again. One time in five it stays and plays where it is.
    if (controlPoint(s, nav->ActualWorkshop < target ? "NextWorkShopButton" : "PreviousWorkShopButton", at)) {
      kind = "back to the workshop";
      return tap(at);
    }
  }
  int workshop = nav ? nav->ActualWorkshop : 0;
  int roll = pick(100);
  // the tools of the workshop first
  if (workshop == 0 && roll < 15) {
    if (controlPoint(s, "CloseLampButton", at) || controlPoint(s, "Makeup_Lamp", at)) {
      kind = "lamp";
      return tap(at);
    }
  }
  if (workshop == 2 && roll < 15) {
    if (controlPoint(s, std::string("Bottle_") + kHairColourNames[size_t(pick(kHairColourCount))], at)) {
      kind = "bottle";
      return tap(at);
    }
  }
  if (workshop == 2 && roll >= 15 && roll < 40) {
    kind = "shower";
    return shower(s);
  }
  // A fresh roll is needed because the first was partly used up: in workshop 2 mostly values from
  // 40 up get here, which would leave almost no taps and few drags.
  roll = pick(100);
  if (roll < 25) {
    kind = "tap";
    return tap(pick(3) ? nearHead(s) : anyPoint(s));
  }
  if (roll < 50) {
    kind = "drag";
    Vec2 a = pick(3) ? nearHead(s) : anyPoint(s);
    return drag(a, a + Vec2(uniform(-300, 300), uniform(-300, 300)), 3 + pick(40));
  }
  if (roll < 62) {
    kind = "swipe";
    Vec2 a(uniform(0.2f, 0.8f) * W, uniform(0.2f, 0.8f) * float(s.w->screenHeight()));
    float dx = (pick(2) ? 1.f : -1.f) * uniform(0.25f, 0.6f) * W;
    return drag(a, a + Vec2(dx, uniform(-60, 60)), 4 + pick(12));
  }
  if (roll < 77) {
    kind = "two fingers";
    Vec2 c = nearHead(s);
    Vec2 d(uniform(-200, 200), uniform(-200, 200));
    Vec2 m(uniform(-150, 150), uniform(-150, 150));
    float k = uniform(0.3f, 1.8f);  // pinch, spread, or the two moving together
    // The fingers start on opposite sides of c; k scales their distance and m shifts both. With d
    // at (100, 0) and k at 0.5 the gap closes from 200 to 100 pixels.
    return twoFingers(c - d, c - d * k + m, c + d, c + d * k + m, 5 + pick(40));
  }
  if (roll < 85) {
    const char* controls[] = {"NextWorkShopButton", "PreviousWorkShopButton", "ScreenMarker_0", "ScreenMarker_1",
                              "ScreenMarker_2", "ScreenMarker_3"};
    if (controlPoint(s, controls[pick(int(std::size(controls)))], at)) {
      kind = "arrow or marker";
      return tap(at);
    }
  }
  kind = "idle";
  return Plan(size_t(1 + pick(30)));
}

void Monkey::fail(MonkeyReport& r, const std::string& what) {
  if (int(r.failures.size()) < maxFailures) {
    r.failures.push_back("frame " + std::to_string(r.frames) + ": " + what);
  } else {
    ++dropped_;
  }
}

void Monkey::checkFrame(CharacterSession& s, MonkeyReport& r) {
  MenusAnimationsManager* nav = s.nav;
  if (!nav) return;
  if (nav->ActualWorkshop < 0 || nav->ActualWorkshop > 3)
    fail(r, "workshop index " + std::to_string(nav->ActualWorkshop));
  // Written as a negated range so that a NaN fails as well; the limit leaves a little room for
  // rounding above 0.5.
  if (!(nav->AlphaLight >= 0 && nav->AlphaLight <= 0.5001f)) fail(r, "lamp alpha " + std::to_string(nav->AlphaLight));
  if (nav->LightMaterial && nav->LightMaterial->getColor("_TintColor").a != nav->AlphaLight)
    fail(r, "lamp tint differs from its alpha");
  if (nav->washSphereCount() > 20) fail(r, "wash spheres " + std::to_string(nav->washSphereCount()));
  if (nav->showerStarted() && !s.w->input().pointerHeld())
    fail(r, "the shower runs with no finger holding it");
  // logSeen_ carries over between frames, so a line is judged once. Only a match at the very start
  // of the line counts.
  const std::vector<std::string>& lines = Log::lines();
  for (; logSeen_ < lines.size(); ++logSeen_)
    for (const char* f : kFaultLines)
      if (lines[logSeen_].rfind(f, 0) == 0) fail(r, "log: " + lines[logSeen_]);
}

bool Monkey::play(CharacterSession& s, const Plan& p, MonkeyReport& r) {
  for (const std::vector<TouchEvent>& f : p) {
    s.frame(f);
    // This test must come before s.nav is read below; the frame that lost the scene is not
    // counted.
    if (!navRef_) {
      fail(r, "the character scene was left");
      return false;
    }
    ++r.frames;
    // The clamp only keeps the array index valid; checkFrame reports the bad workshop number
    // itself.
    if (s.nav) r.workshopSeconds[size_t(std::clamp(s.nav->ActualWorkshop, 0, 3))] += kFrameDt;
    checkFrame(s, r);
  }
  return true;
}

MonkeyReport Monkey::run(CharacterSession& s, double seconds) {
  MonkeyReport r;
  r.seed = seed_;
  dropped_ = 0;
  // The game's own random numbers get the same seed, as the gestures alone would not make a run
  // repeat.
  Random::seed(seed_);
  if (!s.nav || !s.hub) {
    fail(r, "no character scene");
    return r;
  }
  navRef_ = s.nav;
  // The scene settles first, so that the button rectangles and the starting object count below are
  // taken at rest.
  s.frames(30);
  exit_ = ui::Rect{};
  if (GameObject* g = s.w->findIncludingInactive("ChangeCharacterButton"))
    if (auto* rt = g->getComponent<ui::RectTransform>()) exit_ = rt->screenRect(s.hub->UICamera.get());
  options_ = ui::Rect{};
  if (GameObject* g = s.w->findIncludingInactive("OptionsButton"))
    if (auto* rt = g->getComponent<ui::RectTransform>()) options_ = rt->screenRect(s.hub->UICamera.get());
  r.objectsAtStart = int(s.w->allObjects().size());
  logSeen_ = Log::lines().size();

  // the four workshops in a seeded order, a quarter of the time each
  std::array<int, 4> order{0, 1, 2, 3};
  for (int i = 3; i > 0; --i) std::swap(order[size_t(i)], order[size_t(pick(i + 1))]);
  const long playFrames = long(std::lround(seconds / kFrameDt));
  long played = 0;
  for (int q = 0; q < 4; ++q) {
    // Limits come from the total, so no remainder is lost: 10 frames end at 2, 5, 7 and 10. A plan
    // is not cut at a limit; its overrun shortens the next quarter.
    const long until = playFrames * (q + 1) / 4;
    while (played < until) {
      std::string kind;
      Plan p = chooseAction(s, order[size_t(q)], kind);
      ++r.actions[kind];
      long before = r.frames;
      if (!play(s, p, r)) return r;
      played += r.frames - before;
    }
  }
  r.seconds = double(played) * kFrameDt;

  // Settle: every finger up, the lamp off (it goes when makeup closes), every fade, wait
  // and thrown sphere over.
  s.frame({TouchEvent{0, TouchPhase::Ended, Vec2(1, 1)}, TouchEvent{1, TouchPhase::Ended, Vec2(2, 2)}});
  ++r.frames;
  // The lamp check below holds only outside makeup, which is workshop 0, so the run has to end
  // elsewhere.
  s.nav->GoToWorkShop(2);
  for (int i = 0; i < 300; ++i) {
    s.frame();
    ++r.frames;
    checkFrame(s, r);
  }
  if (s.nav->showerStarted()) fail(r, "the shower still runs after the run settled");
  if (s.nav->washSphereCount() != 0) fail(r, std::to_string(s.nav->washSphereCount()) + " wash spheres left");
  if (s.nav->AlphaLight != 0) fail(r, "the lamp is still lit away from makeup");
  if (EyeControllerScript* eyes = s.hub->Sc_EyeController.get()) {
    // a blink may be closing them right now; held shut for good is the fault
    int shut = 0;
    while (eyes->EyesClosed && shut < 60) {
      s.frame();
      ++r.frames;
      ++shut;
    }
    if (eyes->EyesClosed) fail(r, "the eyes stay shut after the run settled");
  }
  r.objectsAtEnd = int(s.w->allObjects().size());
  if (std::abs(r.objectsAtEnd - r.objectsAtStart) > objectMargin)
    fail(r, "objects " + std::to_string(r.objectsAtStart) + " at the start, " + std::to_string(r.objectsAtEnd) +
                " after the run settled");
  // Added directly, because fail would find the list full and merely count this entry too.
  if (dropped_) r.failures.push_back("… and " + std::to_string(dropped_) + " more");
  return r;
}

}  // namespace mw
