#include <algorithm>

#include "content/character/logic/attach.h"
#include "content/character/paint_pots.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "game/core/GameManagerScript.h"
#include "game/photo/TextOnScreenshot.h"

namespace mw {

namespace {
// The circle delete test's radius on the 1080 x 1920 layout, in its units.
constexpr float kDeletingZone = 150;
}  // namespace

void attachTextLabel(World& w, GameManagerScript& hub) {
  GameObject* labelObj = hub.TextOnScreenshot.get();
  GameObject* fieldObj = w.findIncludingInactive("TextField");
  if (!labelObj || !fieldObj) return;
  auto* label = labelObj->addComponent<TextOnScreenshot>();
  Ref<TextOnScreenshot> l(label);
  label->Sc_GameManager = &hub;
  label->CanvasParent = w.findIncludingInactive("StickerLayer");
  label->StickerIndex = 0;
  label->DeleteZone = componentOn<ui::RectTransform>(w, "DeleteZone");
  label->CurrentSticker = labelObj->getComponent<ui::RectTransform>();
  // screen pixels: the layout's radius at this screen's scale (the canvas expands the
  // reference layout to fit)
  float scale = std::min(float(w.screenWidth()) / 1080.f, float(w.screenHeight()) / 1920.f);
  label->F_DeletingZone = kDeletingZone * scale;
  auto* field = fieldObj->getComponent<ui::InputField>();
  label->inputField = field;
  label->BtnTxt = w.findIncludingInactive("BtnTxt");
  label->StickerPanel = w.findIncludingInactive("StickersBtn");
  label->ColorPanel = w.findIncludingInactive("TextColorPanel");
  label->MaxScale = 4;
  label->MinScale = 0.3f;

  // the label's own pointer events
  auto* trigger = fieldObj->addComponent<ui::EventTrigger>();
  trigger->add(ui::PointerEventKind::Enter, [l](ui::PointerEventData&) { if (l) l->SetStickerHover(true); },
               "TextOnScreenshot.SetStickerHover(true)");
  trigger->add(ui::PointerEventKind::Exit, [l](ui::PointerEventData&) { if (l) l->SetStickerHover(false); },
               "TextOnScreenshot.SetStickerHover(false)");
  if (field) {
    // Typed into, the label takes touches and is picked (its colours show); emptied, it
    // is not picked.
    field->onValueChanged.add(
        [l](const std::string& t) {
          if (!l) return;
          if (!t.empty()) l->SetFocus();
          l->SetStickerClicked(!t.empty());
        },
        "TextOnScreenshot.SetFocus + SetStickerClicked(text not empty)");
    // Once typed, a press on the label is the label's (a drag), not a new edit: only the
    // edit button opens the text input again.
    Ref<ui::InputField> f(field);
    field->onEndEdit.add([f](const std::string&) { if (f) f->setEnabled(false); }, "InputField.enabled = false");
  }

  if (auto* edit = componentOn<ui::Button>(w, "EditTextBtn"))
    edit->onClick.add([l] { if (l) l->EditText(); }, "TextOnScreenshot.EditText");
  // each colour: the text takes its swatch's colour; a finger on one is on a control
  for (const PaintPot& pot : paintPots()) {
    GameObject* swatch = w.findIncludingInactive(std::string("TextColor") + pot.name);
    auto* b = swatch ? swatch->getComponent<ui::Button>() : nullptr;
    if (!b) continue;
    Ref<ui::Image> im(swatch->getComponent<ui::Image>());
    b->onClick.add([l, im] { if (l) l->ChangeTextColor(im.get()); }, "TextOnScreenshot.ChangeTextColor");
    auto* hover = swatch->addComponent<ui::EventTrigger>();
    hover->add(ui::PointerEventKind::Enter, [l](ui::PointerEventData&) { if (l) l->SetHoverUI(true); },
               "TextOnScreenshot.SetHoverUI(true)");
    hover->add(ui::PointerEventKind::Exit, [l](ui::PointerEventData&) { if (l) l->SetHoverUI(false); },
               "TextOnScreenshot.SetHoverUI(false)");
  }
}

}  // namespace mw
