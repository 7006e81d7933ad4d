#include "game/photo/TextOnScreenshot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_system.h"
#include "game/core/GameManagerScript.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/photo/two_fingers.h"
#include "game/sound/SoundManager.h"

namespace mw {

namespace {

// The label's rectangle around its text, in interface units: a margin on each side, at
// least the typing space while it is edited, and no wider than most of the photo.
constexpr float kPadding = 36;
constexpr float kMinTypingWidth = 520;
constexpr float kMaxWidth = 1000;
const Color kTypingPlate(0.1f, 0.08f, 0.16f, 0.45f);

ui::Text* textOf(const ObjRef& o) { return o ? o->getComponent<ui::Text>() : nullptr; }
ui::Image* imageOf(const Ref<ui::InputField>& f) { return f ? f->gameObject()->getComponent<ui::Image>() : nullptr; }

}  // namespace

const std::string& TextOnScreenshot::text() const {
  static const std::string none;
  return inputField ? inputField->text() : none;
}

void TextOnScreenshot::setText(const std::string& t) {
  if (inputField) inputField->setText(t);
  else if (ui::Text* x = textOf(BtnTxt)) x->setText(t);
}

void TextOnScreenshot::setCatchesTouches(bool on) {
  if (ui::Image* im = imageOf(inputField)) im->raycastTarget = on;
  if (ui::Text* t = textOf(BtnTxt)) t->raycastTarget = on;
}

void TextOnScreenshot::setFieldEnabled(bool on) {
  if (inputField) inputField->setEnabled(on);
}

void TextOnScreenshot::start() {
  if (DeleteZone) DeleteZone->gameObject()->setActive(false);
  CanDelete = false;
  setFieldEnabled(false);
  setCatchesTouches(false);
  if (ColorPanel) ColorPanel->setActive(false);
  if (inputField) inputField->characterLimit = kCharacterLimit;
  if (ui::Text* t = textOf(BtnTxt)) t->color = ActualTextColor;
}

void TextOnScreenshot::EditText() {
  SetFocus();
  if (!inputField) return;
  ui::UiSystem& ui = world().sys<ui::UiSystem>();
  ui.setSelected(inputField->gameObject());
  ui::PointerEventData e;
  inputField->onPointerClick(e);
}

void TextOnScreenshot::SetFocus() {
  setCatchesTouches(true);
  setFieldEnabled(true);
}

void TextOnScreenshot::ChangeTextColor(ui::Image* image) {
  if (!image) return;
  ActualTextColor = image->color;
  if (ui::Text* t = textOf(BtnTxt)) t->color = ActualTextColor;
  if (SoundManager* s = SoundManager::instance.get()) s->PlayTextColor();
}

void TextOnScreenshot::DeleteText() {
  StickerClicked = false;
  if (CurrentSticker) {
    Transform& t = CurrentSticker->transform();
    CurrentSticker->setAnchoredPosition(Vec2(0));
    t.setLocalPosition(Vec3(Vec2(t.localPosition()), 0));
    t.setRotation(Quat(1, 0, 0, 0));
    t.setLocalScale(Vec3(1));
  }
  setText("");
}

void TextOnScreenshot::resetLabel() {
  bool picked = StickerClicked;
  DeleteText();
  StickerClicked = picked;
}

void TextOnScreenshot::colourZone(bool red) {
  ui::Image* im = DeleteZone ? DeleteZone->gameObject()->getComponentInChildren<ui::Image>(true) : nullptr;
  if (im) im->color = red ? Color(1, 0, 0, 1) : Color(1, 1, 1, 1);
}

void TextOnScreenshot::fitToText() {
  ui::Text* t = textOf(BtnTxt);
  if (!CurrentSticker || !t) return;
  bool editing = inputField && inputField->isFocused();
  // the field's plate shows where the typing goes, only while typing
  if (ui::Image* plate = imageOf(inputField)) plate->color = editing ? kTypingPlate : Color(0, 0, 0, 0);
  float w = t->preferredWidth() + 2 * kPadding + 2;
  if (editing) w = std::max(w, kMinTypingWidth);
  w = std::min(w, kMaxWidth);
  if (t->text().empty() && !editing) w = 0;
  Vec2 size = CurrentSticker->sizeDelta();
  if (std::fabs(size.x - w) > 0.01f) CurrentSticker->setSizeDelta(Vec2(w, size.y));
  // as many lines as the text wraps to at that width
  ui::Font* f = t->font();
  int lines = std::max(1, t->text().empty() ? 1 : t->lineCount());
  float lineH = f && f->valid() ? f->lineHeight() * float(t->fontSize) / float(ui::Font::kBaseSize) : float(t->fontSize);
  float h = w > 0 ? lineH * float(lines) + kPadding : 0;
  if (std::fabs(size.y - h) > 0.01f) CurrentSticker->setSizeDelta(Vec2(w, h));
}

Routine TextOnScreenshot::MoveAfterDelay() {
  co_await WaitSeconds{kMoveDelay};
  if (world().input().pointerHeld()) stickerMoving = true;
}

void TextOnScreenshot::update() {
  World& w = world();
  Input& in = w.input();
  const float W = float(w.screenWidth()), H = float(w.screenHeight());
  const bool editing = inputField && inputField->isFocused();
  Camera* uiCam = Sc_GameManager ? Sc_GameManager->UICamera.get() : nullptr;
  const Vec2 pointer(in.pointerPosition());

  // 1. A hardware keyboard's A empties the label, but not while it is being typed into.
  if (in.keyDown("A") && !editing) setText("");
  fitToText();
  // 2.
  if (ColorPanel && ColorPanel->activeSelf() != StickerClicked) ColorPanel->setActive(StickerClicked);
  // 3.
  ui::RectTransform* root = Sc_GameManager && Sc_GameManager->Sc_AnimationManager
                                ? Sc_GameManager->Sc_AnimationManager->RT_UI.get()
                                : nullptr;
  if (root) ui::UiSystem::screenPointToLocalPointInRectangle(root, pointer, uiCam, pos);

  // 4. The circle test, centred on the zone itself. Only a release that ends the label's
  // own move deletes it: a sticker dropped there is not the label's.
  if (CurrentSticker && DeleteZone) {
    // the zone's centre as laid out now, shown or not
    Vec3 c[4];
    DeleteZone->worldCorners(c);
    Vec2 zone = ui::worldToScreen(uiCam, (c[0] + c[2]) * 0.5f);
    if (glm::length(pointer - zone) < F_DeletingZone) {
      if (in.pointerUp() && stickerMoving) {
        resetLabel();
        stickerMoving = false;
      }
      if (stickerMoving) colourZone(true);
    } else if (stickerMoving) {
      colourZone(false);
    }
  }

  // 6.
  if (text().empty()) setCatchesTouches(false);
  // 7.
  if (stickerMoving && StickerPanel) StickerPanel->setActive(false);
  // 8. The zone shows while the label moves.
  const int fingers = in.touchCount();
  if (CanDelete && stickerMoving && fingers == 1 && DeleteZone) DeleteZone->gameObject()->setActive(true);
  // 9. The box at the top middle of the screen.
  if (fingers == 1 && CurrentSticker) {
    Vec2 f = in.touch(0).position;
    bool inBox = f.x / W > 0.4f && f.x / W < 0.6f && f.y / H > 0.88f && f.y / H < 0.98f;
    if (CanDelete && inBox) {
      if (in.pointerUp() && stickerMoving) {
        resetLabel();
        stickerMoving = false;
      }
      if (stickerMoving) colourZone(true);
    }
  }
  // 10. A touch that begins above the bottom band on a label with text may end in a delete.
  if (fingers == 1 && in.touch(0).phase == TouchPhase::Began && pointer.y > H / 4.5f && StickerIndex >= 0 &&
      !text().empty())
    CanDelete = true;

  // 11.
  if (!BtnTxt || !BtnTxt->activeInHierarchy()) return;
  // 12. The press.
  if (in.pointerDown() && fingers > 0 && in.touch(0).position.y > H / 4.5f && StickerIndex >= 0) {
    if (CurrentSticker) StartPos = Vec3(CurrentSticker->anchoredPosition() - pos, 0);
    StartTouch = Vec3(in.touch(0).position, 0);
    setFieldEnabled(false);
  }
  // 13.
  if (stickerMoving) setFieldEnabled(false);
  // 14. The drag: no border test, the label may go off the screen.
  if (in.pointerHeld() && StickerIndex >= 0 && (StickerHover || stickerMoving) && !text().empty() && CurrentSticker) {
    CurrentSticker->setAnchoredPosition(pos + Vec2(StartPos));
    if (!stickerMoving) {
      StickerClicked = true;
      startRoutine(this, MoveAfterDelay());
    }
  }
  // 15. Two fingers scale and turn it, without limits.
  if (fingers == 2 && !HoverUI && StickerIndex >= 0 && !text().empty()) twoFingers();
  // 16. The release.
  if (in.pointerUp()) {
    if (stickerMoving) colourZone(false);
    CanDelete = false;
    if (DeleteZone) DeleteZone->gameObject()->setActive(false);
    HoverUI = false;
    stickerMoving = false;
    if (StickerPanel) StickerPanel->setActive(true);
  }
}

void TextOnScreenshot::twoFingers() {
  const Input& in = world().input();
  const Touch &a = in.touch(0), &b = in.touch(1);
  EditScale = true;
  Transform* t = CurrentSticker ? &CurrentSticker->transform() : nullptr;
  auto recordStart = [&] {
    if (t) {
      StartScale = t->localScale();
      StartRot = t->localEulerAngles();
    }
    StartDistance = fingersDistance(a, b) / 100;
    StartAngle = fingersAngle(a, b);
  };
  if (b.phase == TouchPhase::Began) {
    recordStart();
    stickerMoving = false;
  }
  if (a.phase != TouchPhase::Moved || !t) return;
  stickerMoving = true;
  // A start that was never seen (or fingers on one spot) would scale by infinity: take
  // this moment as the start instead.
  if (StartDistance < kMinStartDistance || StartScale == Vec3(0)) {
    recordStart();
    return;
  }
  float d = fingersDistance(a, b), angle = fingersAngle(a, b);
  float k = (d / 100) / StartDistance;
  t->setLocalScale(Vec3(StartScale.x * k, StartScale.y * k, 1));
  t->setLocalRotation(eulerDeg(Vec3(0, 0, StartRot.z + (angle - StartAngle))));
}

void TextOnScreenshot::describe(Describer& d) {
  d.field("Sc_GameManager", Sc_GameManager).field("CanvasParent", CanvasParent).field("StickerIndex", StickerIndex);
  d.field("DeleteZone", DeleteZone).field("StickerHover", StickerHover).field("HoverUI", HoverUI);
  d.field("CurrentSticker", CurrentSticker).field("F_DeletingZone", F_DeletingZone);
  d.field("StartScale", StartScale).field("StartPos", StartPos).field("LastPos", LastPos).field("pos", pos);
  d.field("StartRot", StartRot).field("StartAngle", StartAngle).field("StartDistance", StartDistance);
  d.field("EditScale", EditScale).field("CanDelete", CanDelete).field("stickerMoving", stickerMoving);
  d.field("GhostSticker", GhostSticker).field("StartTouch", StartTouch).field("inputField", inputField);
  d.field("BtnTxt", BtnTxt).field("StickerPanel", StickerPanel).field("ActualTextColor", ActualTextColor);
  d.field("ColorPanel", ColorPanel).field("StickerClicked", StickerClicked).field("MaxScale", MaxScale);
  d.field("MinScale", MinScale);
  d.readOnly("text", [this] { return Json(text()); });
  d.op("EditText", this, &TextOnScreenshot::EditText);
  d.op("SetFocus", this, &TextOnScreenshot::SetFocus);
  d.op("DeleteText", this, &TextOnScreenshot::DeleteText);
  d.op("SetStickerHover", this, &TextOnScreenshot::SetStickerHover);
  d.op("SetHoverUI", this, &TextOnScreenshot::SetHoverUI);
  d.op("SetStickerClicked", this, &TextOnScreenshot::SetStickerClicked);
  // The colour button's image, by the object's name or path.
  d.op("ChangeTextColor", 1, [this](const Json& a) {
    if (a.empty() || !a[0].is_string()) return;
    if (GameObject* g = resolveObjectForSet(world(), a[0].get<std::string>())) ChangeTextColor(g->getComponent<ui::Image>());
  });
}

}  // namespace mw
