// A seeded monkey for the whole character scene: random taps, drags, swipes and
// two-finger gestures over the screen and the head, and a child's use of the tools of
// every workshop (the lamp, the bottles, the shower, the arrows and markers), played frame
// by frame into a CharacterSession for a given stretch of game time. Every frame it checks
// what must always hold; at the end it lets the scene settle and compares the object
// count with the start. The same seed plays the same run.
//
//   CharacterSession s("Zefi");
//   MonkeyReport r = Monkey(42).run(s, 60);
//   if (!r.ok()) std::puts(r.summary().c_str());
//
// Used by the monkey test (a few seeds, a minute of game time) and by the standalone
// program tools/monkey.cpp (long runs in the optimised build).
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "tests/support/character_session.h"

namespace mw {

struct MonkeyReport {
  uint64_t seed = 0;
  double seconds = 0;                   // game time played (not counting the settling)
  long frames = 0;                      // frames played, settling included
  std::array<double, 4> workshopSeconds{};  // game time spent in each workshop
  std::map<std::string, int> actions;   // how many of each kind were played
  int objectsAtStart = 0;               // scene objects after the start settled
  int objectsAtEnd = 0;                 // and after the run settled
  std::vector<std::string> failures;    // what went wrong, with the frame it was seen in
  bool ok() const { return failures.empty(); }
  std::string summary() const;
};

class Monkey {
 public:
  explicit Monkey(uint64_t seed);
  // How far the object count may end from where it began.
  int objectMargin = 2;
  // Failures kept (the first ones); the rest are counted in the last entry.
  int maxFailures = 20;

  MonkeyReport run(CharacterSession& s, double seconds);

 private:
  using Plan = std::vector<std::vector<TouchEvent>>;

  uint32_t next();
  float uniform(float lo, float hi);
  int pick(int n);
  Vec2 anyPoint(const CharacterSession& s);
  Vec2 nearHead(const CharacterSession& s);
  // The screen centre of an interface control when it can be touched now.
  bool controlPoint(const CharacterSession& s, const std::string& name, Vec2& at) const;

  Plan tap(Vec2 at);
  Plan drag(Vec2 from, Vec2 to, int frames);
  Plan twoFingers(Vec2 a0, Vec2 a1, Vec2 b0, Vec2 b1, int frames);
  Plan shower(const CharacterSession& s);
  Plan chooseAction(CharacterSession& s, int targetWorkshop, std::string& kind);

  Vec2 avoidExit(Vec2 at) const;
  // false when the character scene is gone
  bool play(CharacterSession& s, const Plan& p, MonkeyReport& r);
  void checkFrame(CharacterSession& s, MonkeyReport& r);
  void fail(MonkeyReport& r, const std::string& what);

  Ref<MenusAnimationsManager> navRef_;
  ui::Rect exit_, options_;
  uint64_t seed_;
  uint64_t state_;
  size_t logSeen_ = 0;
  int dropped_ = 0;
};

}  // namespace mw
