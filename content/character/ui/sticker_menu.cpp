#include "content/character/ui/panels.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "game/photo/StickerLibrary.h"

namespace mw {

namespace {

// The menu's card over the lower part of the photo, and what it holds (reference pixels).
constexpr float kCardWidth = 1040, kCardHeight = 1000, kCardBottom = 40;
constexpr float kWindowWidth = 1000, kWindowHeight = 730, kWindowBelowTop = 230;
constexpr float kFolderCellW = 300, kFolderCellH = 230, kStickerCell = 230, kGap = 20;
constexpr float kSmallButton = 150;  // as big as the smallest button of the game
// A placed sticker's own size: at the placing scale of 5 it is a third of the photo wide.
constexpr float kStickerSide = 72;

ui::Image* panelImage(UiKit& u, GameObject* g, const Color& fill, const Color& rim) {
  auto t = u.tex("sticker_panel" + std::to_string(int(fill.r * 255)) + std::to_string(int(fill.g * 255)) +
                     std::to_string(int(fill.b * 255)),
                 [fill, rim] { return drawPanel(128, 128, fill, rim); });
  auto* im = g->addComponent<ui::Image>();
  im->setSprite(ui::Sprite::create(t, {}, Vec4(36, 36, 36, 36)));
  im->type = ui::ImageType::Sliced;
  return im;
}

ui::GridLayoutGroup* grid(GameObject* g, Vec2 cell, int columns) {
  auto* gl = g->addComponent<ui::GridLayoutGroup>();
  gl->cellSize = cell;
  gl->spacing = Vec2(kGap);
  gl->childAlignment = ui::TextAnchor::UpperCenter;
  gl->constraint = ui::GridConstraint::FixedColumnCount;
  gl->constraintCount = columns;
  return gl;
}

}  // namespace

void addStickerMenu(UiKit& u, GameObject* editPanel, GameObject* controls) {
  // The bin a sticker is dropped on, shown while one moves; it takes no touch, so the
  // sticker under the finger keeps it.
  GameObject* del = u.elem("DeleteZone", controls, Vec2(0.5f, 1), Vec2(0, -160), Vec2(240));
  u.image(del, u.tex("delete", [] { return drawIcon(Icon::EraseAll, 192, rgb(230, 70, 70)); }))->raycastTarget = false;
  del->setActive(false);

  // The menu: a shade over the photo that keeps its touches, and the card.
  GameObject* menu = u.stretch("StickersMenu", controls);
  u.image(menu, nullptr, Color(0.08f, 0.06f, 0.12f, 0.55f));
  menu->setActive(false);
  GameObject* card = u.elem("GridUI", menu, Vec2(0.5f, 0), Vec2(0, kCardBottom + kCardHeight / 2),
                            Vec2(kCardWidth, kCardHeight));
  panelImage(u, card, rgb(255, 246, 230), rgb(250, 150, 50));
  u.iconButton("CloseStickersMenuBtn", card, Icon::Close, u.accent.grey, Vec2(1, 1), Vec2(-110, -110), kSmallButton);

  // The folder buttons, each showing the folder's first sticker.
  GameObject* folders = u.elem("FolderSelection", card, Vec2(0.5f, 1), Vec2(0, -kWindowBelowTop - kWindowHeight / 2),
                               Vec2(kWindowWidth, kWindowHeight));
  grid(folders, Vec2(kFolderCellW, kFolderCellH), 3);
  for (const std::string& f : StickerLibrary::folders()) {
    GameObject* b = u.elem("Folder_" + f, folders, Vec2(0.5f), Vec2(0), Vec2(kFolderCellW, kFolderCellH));
    panelImage(u, b, rgb(255, 255, 255), rgb(250, 170, 80));
    b->addComponent<ui::Button>();
    GameObject* icon = u.elem("Folder_" + f + "Icon", b, Vec2(0.5f), Vec2(0), Vec2(200));
    std::vector<const StickerPicture*> in = StickerLibrary::inFolder(f);
    u.image(icon, in.empty() || !in[0]->make ? nullptr : in[0]->make(), in.empty() ? Color(0, 0, 0, 0) : Color(1))
        ->raycastTarget = false;
  }

  // A panel a folder: the way back to the folders, and its grid in a window that
  // scrolls when the folder holds more than the window shows. A sticker button lies
  // three levels under its panel (button, grid, window).
  for (const std::string& f : StickerLibrary::folders()) {
    GameObject* panel = u.stretch(f + "Panel", card);
    panel->setActive(false);
    u.iconButton(f + "BackBtn", panel, Icon::ArrowLeft, u.accent.orange, Vec2(0, 1), Vec2(110, -110), kSmallButton);
    GameObject* window = u.elem(f + "Window", panel, Vec2(0.5f, 1), Vec2(0, -kWindowBelowTop - kWindowHeight / 2),
                                Vec2(kWindowWidth, kWindowHeight));
    GameObject* g = u.elem(f + "Grid", window, Vec2(0.5f, 1), Vec2(0), Vec2(kWindowWidth, kWindowHeight));
    g->getComponent<ui::RectTransform>()->setPivot(Vec2(0.5f, 1));
    grid(g, Vec2(kStickerCell), 4);
  }

  // The templates: a sticker button (its picture the second image), a placed sticker
  // and the ghost that finds the place of a new one.
  GameObject* templates = u.stretch("StickerTemplates", editPanel);
  templates->setActive(false);
  GameObject* button = u.elem("StickerButton", templates, Vec2(0.5f), Vec2(0), Vec2(kStickerCell));
  panelImage(u, button, rgb(255, 255, 255), rgb(250, 190, 120));
  button->addComponent<ui::Button>();
  u.image(u.elem("Picture", button, Vec2(0.5f), Vec2(0), Vec2(kStickerCell - 30)), nullptr)->raycastTarget = false;
  GameObject* sticker = u.elem("StickerPrefab", templates, Vec2(0.5f), Vec2(0), Vec2(kStickerSide));
  sticker->setTag("sticker");
  u.image(sticker, nullptr);
  GameObject* ghost = u.elem("GhostStickerPrefab", templates, Vec2(0.5f), Vec2(0), Vec2(kStickerSide));
  u.image(ghost, nullptr)->raycastTarget = false;

  // The readout of the turning gesture, kept off the photo.
  GameObject* readout = u.elem("StickerDebugText", editPanel, Vec2(0.5f, 1), Vec2(0, -300), Vec2(1000, 60));
  u.text(readout, "", 28, Color(1));
  readout->setActive(false);
}

}  // namespace mw
