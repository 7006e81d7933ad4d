// The sticker editor on a taken photo: a menu of nine sticker folders, each a grid of
// sticker buttons; a press on one places a sticker in the middle of the photo, one finger
// drags it, two fingers scale and turn it, and a sticker dropped on the bin goes away.
// The stickers are interface images over the photo, so the share reads them with it.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/routine.h"
#include "engine/ui/sprite.h"

namespace mw {
class GameManagerScript;
class SoundEmitter;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui

class ScreenshotEditScript : public Component {
  MW_COMPONENT(ScreenshotEditScript)
 public:
  Ref<GameManagerScript> Sc_GameManager;
  // Parent of every placed sticker: the sticker layer over the photo.
  ObjRef CanvasParent;
  ObjRef StickerPrefab;
  ObjRef GhostStickerPrefab;
  // A sticker button: its second image shows the sticker.
  ObjRef ButtonPrefab;
  Ref<ui::Text> DebugTxt;
  std::vector<ui::SpritePtr> AllStickers;
  std::vector<Ref<ui::Button>> AllStickersBtn;
  int StickerIndex = -1;
  ObjRef StandardsGrid, CharactersGrid, EmojisGrid, DoodlesGrid, WrittingsGrid, PropsGrid, SignsGrid, SocialGrid,
      SplattersGrid;
  Ref<ui::RectTransform> DeleteZone;
  Ref<ui::Image> GridUI;
  ObjRef StickersMenu;
  ObjRef NotStickersMenus;
  bool StickerHover = false;
  bool HoverUI = false;
  bool OverDeleteUI = false;
  Ref<ui::RectTransform> CurrentSticker;
  bool stickerMoving = false;
  ObjRef TextOnScreen;
  Ref<ui::Text> TextImage;
  Ref<ui::Image> TextParent;
  float MaxScale = 12;
  float MinScale = 2;
  float F_DeletingZone = 150;
  ObjRef FolderSelection;
  // The desktop's mouse frame instead of the touch screen's. The desktop backends report
  // the mouse as the first finger (and Ctrl as a second one), so they run the touch frame.
  bool MouseInput = false;

  void start() override;
  void update() override;
  void describe(Describer& d) override;

  void LoadStickersFolder(const std::string& folder, GameObject* grid);
  void OpenStickersMenu();
  void OpenStickerFolder();
  void CloseStickerFolder();
  void SelectSticker(const ui::SpritePtr& sprite);
  void SpawnSticker();
  void SetStickerHover(bool value);
  void SetHoverUI(bool value);
  void SetStickerOverDeleteZone(bool value);
  void SetCurrentSticker(ui::Image* image);
  // Destroys every sticker placed on the photo.
  void ClearSticker();
  void PlaySound(SoundEmitter* emitter);
  void PlayBasicButton();

  // The grids in folder order, with their folders' names.
  std::vector<std::pair<std::string, GameObject*>> grids() const;
  // The last position of `sticker` that passed the border test (where it was placed,
  // before any).
  Vec3 lastAllowedPosition(GameObject* sticker) const;

 private:
  void touchFrame();
  void mouseFrame();
  void deleteTest();
  void press();
  void dragStep();
  void borderTest(ui::RectTransform& sticker);
  void scaleTest(GameObject* sticker);
  void showDeleteZone(bool playGrab);
  void hideDeleteZone();
  void setDeleteColour(bool near);
  void textTakesTouches(bool on);
  Routine Delay();
  Routine DelayedTweenButton(std::vector<Ref<ui::Image>> images);

  Vec3 StartScale{0};
  Vec3 StartPos{0};
  Vec3 LastPos{0};
  Vec2 pos{0};
  Vec3 StartRot{0};
  float StartAngle = 0;
  float StartDistance = 0;
  bool EditScale = false;
  bool CanDelete = false;
  ObjRef GhostSticker;
  // Each sticker's own last allowed world position.
  std::vector<std::pair<ObjRef, Vec3>> lastAllowed_;
  // The current touch began above the lower band with a sticker chosen: it took the
  // drag offset, so it may drag.
  bool pressArmed_ = false;
};

}  // namespace mw
