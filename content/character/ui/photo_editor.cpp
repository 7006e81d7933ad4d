/*
 * Builds two things: the picture shown in the pose workshop, and the screen on which a taken photo
 * is edited. The code here makes named objects and sets which of them start hidden.
 */
#include "content/character/ui/panels.h"

namespace mw {

// The pose workshop's picture behind the capture, and the editor of a taken photo.
void addPhotoPanels(UiKit& u, GameObject* root, const CharacterRig& rig) {
  GameObject* bgPanel = u.stretch("BackgroundPanel", root);
  GameObject* bgImage = u.stretch("I_background", bgPanel);
  // The first of the rig's pictures is shown to begin with. An empty list gives a null picture,
  // because index 0 would not exist.
  u.image(bgImage, rig.backgrounds.empty() ? nullptr : rig.backgrounds[0]);
  bgImage->setActive(false);
  GameObject* savePanel = u.stretch("SavePanel", root);
  savePanel->setActive(false);
  GameObject* editor = u.stretch("PhotoEditor", root);
  GameObject* editPanel = u.stretch("EditScreenshotPanel", editor);
  // Only this panel is switched off and its parent PhotoEditor stays active, so activating this
  // one object is enough to show the editor.
  editPanel->setActive(false);
  u.image(u.stretch("ScreenshotImg", editPanel), nullptr, Color(1));
  u.stretch("StickerLayer", editPanel);
  GameObject* label = u.elem("TextOnScreenshot", editPanel, Vec2(0.5f, 0.5f), Vec2(0, -300), Vec2(800, 160));
  u.text(label, "", 80, Color(1, 1, 1, 1));
  u.iconButton("ShareBtn", editPanel, Icon::Share, u.accent.green, Vec2(1, 0), Vec2(-130, 130), 190);
  u.iconButton("CancelBtn", editPanel, Icon::Close, u.accent.grey, Vec2(0, 1), Vec2(115, -115), 170);
  u.iconButton("EditTextBtn", editPanel, Icon::Text, u.accent.orange, Vec2(0, 0), Vec2(130, 130), 190);
  u.iconButton("StickersBtn", editPanel, Icon::Sticker, u.accent.orange, Vec2(0.5f, 0), Vec2(0, 130), 190);
  GameObject* del = u.elem("DeleteZone", editPanel, Vec2(0.5f, 1), Vec2(0, -140), Vec2(200));
  u.image(del, u.tex("delete", [] { return drawIcon(Icon::EraseAll, 192, rgb(230, 70, 70)); }));
  del->setActive(false);
}

}  // namespace mw
