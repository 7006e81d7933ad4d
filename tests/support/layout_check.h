// The layout check of a character scene: every control that takes touches in a settled
// state of the interface (a workshop with its tools in, an open panel), where it lies on
// the screen, and what is wrong with the layout: two live controls that overlap, a
// control partly off the screen, a picture that catches touches without being a control
// (a picture of a control reaching beyond the control's own rectangle catches its taps
// too). A control is the nearest object with a pointer handler above a raycast target;
// its touch area is the union of those targets. The shower's grab reach (a circle round
// its grab point) is the shower's touch area beside its handle.
#pragma once
#include <string>
#include <vector>

#include "engine/core/mathutil.h"
#include "tests/support/character_session.h"

namespace mw::layout {

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // screen pixels, origin bottom-left
  float w() const { return x1 - x0; }
  float h() const { return y1 - y0; }
};

struct Control {
  std::string name;
  std::vector<Box> boxes;  // the touch area
  bool circle = false;     // a round reach instead (boxes[0] bounds it)
};

struct Fault {
  std::string kind;  // "overlap", "off screen", "decorative"
  std::string what;
};

// The states the check visits, in table order.
const std::vector<std::string>& states();
// Puts the session into the state (from any state) and lets it settle.
void enter(CharacterSession& s, const std::string& state);
// The live controls of the scene as it stands, and what is wrong.
std::vector<Control> controls(CharacterSession& s);
std::vector<Fault> check(CharacterSession& s);

// The screen sizes of the table.
struct Size { int w, h; };
const std::vector<Size>& sizes();

}  // namespace mw::layout
