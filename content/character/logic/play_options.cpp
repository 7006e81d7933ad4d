/*
 * Connects the play options to the interface in two independent halves, so a scene that lacks one
 * still gets the other. The first puts a PlayLayout on the interface root, and listPlayLayout
 * fills it. The second passes changes of the one-finger toggle to PlayOptionSwitches and ties the
 * switch's visibility to the grimace workshop.
 */
#include "content/character/logic/attach.h"
#include "content/character/ui/panels.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/core/GameManagerScript.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/navigation/PlayLayout.h"
#include "game/settings/GrownUpCheck.h"
#include "game/settings/PlayOptionSwitches.h"

namespace mw {

void attachPlayOptions(World& w, MenusAnimationsManager& nav, GameManagerScript& hub) {
  (void)hub;
  // The interface laid out for the options, the navigation's sliding tools with it.
  if (GameObject* ui = w.findIncludingInactive("UI")) {
    auto* layout = ui->addComponent<PlayLayout>();
    layout->Sc_Navigation = &nav;
    listPlayLayout(w, *layout);
  }
  // The one-finger mouth's switch comes and goes with the grimace workshop.
  if (GameObject* one = w.findIncludingInactive("Grimace_OneFinger")) {
    auto* switches = one->addComponent<PlayOptionSwitches>();
    auto* toggle = one->getComponent<ui::Toggle>();
    // The slot is the option's enum value, so it must be the same option that the listener below
    // passes to Toggle. It holds null when the object has no toggle.
    switches->Toggles[size_t(PlayOption::OneFingerMouth)] = toggle;
    Ref<PlayOptionSwitches> sw = switches;
    if (toggle)
      toggle->onValueChanged.add([sw](bool) { if (sw) sw->Toggle(PlayOption::OneFingerMouth); },
                                 "PlayOptionSwitches.Toggle(PlayOneFingerMouth)");
    ObjRef o = one;
    // Only these two events change the visibility here; until the first opening the switch stays
    // as the scene set it.
    nav.OpenGrimace.add([o] { if (o) o->setActive(true); }, "Grimace_OneFinger.SetActive(true)");
    nav.CloseGrimace.add([o] { if (o) o->setActive(false); }, "Grimace_OneFinger.SetActive(false)");
  }
}

}  // namespace mw
