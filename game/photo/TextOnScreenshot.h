// The text label on the photo: one editable text over the photo in the editor. The edit
// button opens the text input to type it, a colour panel colours it, one finger drags it,
// two fingers scale and turn it, and releasing its own move over the delete zone empties
// it and puts it back in the middle, upright at scale 1. A share takes it with the photo
// and then empties it (DeleteText).
#pragma once
#include "engine/core/describe.h"
#include "engine/core/routine.h"

namespace mw {
class GameManagerScript;
namespace ui {
class Image;
class InputField;
class RectTransform;
class Text;
}  // namespace ui

class TextOnScreenshot : public Component {
  MW_COMPONENT(TextOnScreenshot)
 public:
  // The longest label, in characters: it stays on the photo.
  static constexpr int kCharacterLimit = 40;
  // How long a drag must hold before the label counts as moving.
  static constexpr float kMoveDelay = 0.1f;
  // Below this (finger distance / 100) a two-finger start is missing or too close to
  // scale from.
  static constexpr float kMinStartDistance = 0.01f;

  Ref<GameManagerScript> Sc_GameManager;
  ObjRef CanvasParent;
  // Below 0 the label can be neither dragged, scaled nor armed for deletion.
  int StickerIndex = -1;
  Ref<ui::RectTransform> DeleteZone;
  bool StickerHover = false;  // the pointer is over the label
  bool HoverUI = false;       // the pointer is over a control
  // The label's rectangle: what is moved, scaled, turned and reset.
  Ref<ui::RectTransform> CurrentSticker;
  float F_DeletingZone = 0;  // radius of the circle delete test, screen pixels
  // The gestures' state (private to the label; listed for the dump).
  Vec3 StartScale{0, 0, 0};  // scale when the two-finger gesture started
  Vec3 StartPos{0, 0, 0};    // from the pointer to the label's anchored position, at the press
  Vec3 LastPos{0, 0, 0};
  Vec2 pos{0, 0};            // the pointer in the interface root's local space
  Vec3 StartRot{0, 0, 0};    // Euler angles when the two-finger gesture started
  float StartAngle = 0;      // degrees between the fingers then
  float StartDistance = 0;   // their distance then, / 100
  bool EditScale = false;
  bool CanDelete = false;    // this touch may end in a delete
  bool stickerMoving = false;  // the label is being dragged, scaled or turned
  ObjRef GhostSticker;
  Vec3 StartTouch{0, 0, 0};  // the first finger at the last press above the bottom band
  Ref<ui::InputField> inputField;  // the editable text; its own image is the background
  ObjRef BtnTxt;                   // carries the text that shows the label
  ObjRef StickerPanel;             // hidden while the label moves
  Color ActualTextColor{1, 1, 1, 1};
  ObjRef ColorPanel;               // shown while StickerClicked
  bool StickerClicked = false;     // the label has been picked
  float MaxScale = 0, MinScale = 0;  // carried, not applied: the label is not limited

  // The edit button: the label takes touches, the field is enabled, selected and
  // clicked, which opens the text input (the on-screen keyboard on a phone).
  void EditText();
  // The first half of EditText, without opening the text input.
  void SetFocus();
  // A colour button: the label's text takes that image's colour, with its sound.
  void ChangeTextColor(ui::Image* image);
  // Unpicked, emptied, back in the middle upright at scale 1. Called by every share.
  void DeleteText();
  void SetStickerHover(bool v) { StickerHover = v; }
  void SetHoverUI(bool v) { HoverUI = v; }
  void SetStickerClicked(bool v) { StickerClicked = v; }

  const std::string& text() const;

  void start() override;
  void update() override;
  void describe(Describer& d) override;

 private:
  void setText(const std::string& t);
  void setCatchesTouches(bool on);
  void setFieldEnabled(bool on);
  // The delete tests' reset: the same as DeleteText's but that the label stays picked.
  void resetLabel();
  void colourZone(bool red);
  void twoFingers();
  // The label's rectangle around its text (and a typing space while it is edited).
  void fitToText();
  Routine MoveAfterDelay();
};

}  // namespace mw
