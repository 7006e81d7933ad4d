#include "game/photo/WaitOverlay.h"

#include "game/settings/Lang.h"

namespace mw {

void WaitOverlay::start() { StopInputText = Lang::Get("GS003"); }

void WaitOverlay::describe(Describer& d) {
  d.field("StopInput", StopInput).field("opacity", opacity).field("StopInputText", StopInputText);
}

}  // namespace mw
