#include "game/startup/DebugSwitch.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/debug_gui.h"
#include "game/settings/GrownUpCheck.h"
#include "game/startup/DebugScript.h"

namespace mw {

void DebugSwitch::Tap() {
  const float now = world().time().unscaledTime;
  if (taps_ == 0 || now - firstTap_ > kWithinSeconds) {
    taps_ = 0;
    firstTap_ = now;
  }
  if (++taps_ < kTaps) return;
  taps_ = 0;
  // Nothing changes without a grown-up's answer.
  if (GrownUpCheck* check = GrownUpCheck::find(world())) {
    Ref<DebugSwitch> self = this;
    check->Ask([self] {
      if (DebugSwitch* s = self.get()) s->Toggle();
    });
  }
}

void DebugSwitch::Toggle() {
  const bool on = !ui::DebugGui::shown();
  ui::DebugGui::setShown(on);
  Log::write(on ? "Debug run switched on" : "Debug run switched off");
  GameObject* panel = G_DebugPanel.get();
  if (!panel) return;
  // The debug lines' script starts (and registers its text) when the panel first shows,
  // and keeps its object as it is asked to.
  if (auto* s = panel->getComponentInChildren<DebugScript>(true)) {
    s->B_DebugActive = on;
    s->gameObject()->setActive(on);
  }
  panel->setActive(on);
}

void DebugSwitch::describe(Describer& d) {
  d.field("G_DebugPanel", G_DebugPanel);
  d.readOnly("taps", [this] { return Json(taps_); });
  d.op("Tap", this, &DebugSwitch::Tap);
  d.op("Toggle", this, &DebugSwitch::Toggle);
}

}  // namespace mw
