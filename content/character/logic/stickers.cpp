/*
 * Connects the sticker editor to a scene that is already built. It adds the editor component to
 * the screenshot panel, fills its references by looking objects up by name, then hooks pointer
 * triggers and button clicks to it. The sticker folder list drives the repeated part: each folder
 * name is joined with fixed prefixes and suffixes to find its grid, panel, window and buttons, so
 * scene names and folder names must agree.
 */
#include <string>

#include "content/character/logic/attach.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/GameManagerScript.h"
#include "game/photo/ScreenshotEditScript.h"
#include "game/photo/StickerGridScroll.h"
#include "game/photo/StickerLibrary.h"

namespace mw {

// The panel is the one object this needs: without it nothing is attached and the hub is left
// unchanged. The buttons and trigger objects are tested one by one, so a missing one only loses
// its own listeners.
void attachStickerEditor(World& w, GameManagerScript& hub) {
  GameObject* panel = w.findIncludingInactive("EditScreenshotPanel");
  if (!panel) return;
  auto* ed = panel->addComponent<ScreenshotEditScript>();
  // The hub gets the panel object, not the component just added to it.
  hub.Sc_StickerScript = panel;
  auto find = [&](const std::string& n) { return w.findIncludingInactive(n); };
  auto button = [&](const std::string& n) { return componentOn<ui::Button>(w, n); };
  ed->Sc_GameManager = &hub;
  ed->CanvasParent = find("StickerLayer");
  ed->StickerPrefab = find("StickerPrefab");
  ed->GhostStickerPrefab = find("GhostStickerPrefab");
  ed->ButtonPrefab = find("StickerButton");
  ed->DebugTxt = componentOn<ui::Text>(w, "StickerDebugText");
  // Slots are paired with folder names by index alone, so this order must match the library's,
  // with at most nine folders. Index 2, for example, fills EmojisGrid from the object called
  // folders[2] + "Grid".
  ObjRef* grids[] = {&ed->StandardsGrid, &ed->CharactersGrid, &ed->EmojisGrid, &ed->DoodlesGrid, &ed->WrittingsGrid,
                     &ed->PropsGrid,     &ed->SignsGrid,      &ed->SocialGrid, &ed->SplattersGrid};
  const std::vector<std::string>& folders = StickerLibrary::folders();
  for (size_t i = 0; i < folders.size(); ++i) *grids[i] = find(folders[i] + "Grid");
  ed->DeleteZone = componentOn<ui::RectTransform>(w, "DeleteZone");
  ed->GridUI = componentOn<ui::Image>(w, "GridUI");
  ed->StickersMenu = find("StickersMenu");
  ed->NotStickersMenus = find("NotStickersMenus");
  ed->TextOnScreen = find("TextOnScreenshot");
  ed->TextImage = componentOn<ui::Text>(w, "BtnTxt");
  ed->TextParent = componentOn<ui::Image>(w, "TextField");
  ed->FolderSelection = find("FolderSelection");
  // The listeners run long after this function has returned, so they hold their own copy of this
  // reference and test it before calling the editor.
  Ref<ScreenshotEditScript> e = ed;

  // A placed sticker: the finger over it, and a press that makes it the current one.
  if (GameObject* s = find("StickerPrefab")) {
    auto* t = s->addComponent<ui::EventTrigger>();
    t->add(ui::PointerEventKind::Enter, [e](ui::PointerEventData&) { if (e) e->SetStickerHover(true); },
           "ScreenshotEditScript.SetStickerHover(true)");
    t->add(ui::PointerEventKind::Exit, [e](ui::PointerEventData&) { if (e) e->SetStickerHover(false); },
           "ScreenshotEditScript.SetStickerHover(false)");
    // The image comes from the object the event reports as pressed, not from the one found above,
    // so the listener isn't tied to a single sticker.
    t->add(ui::PointerEventKind::Down, [e](ui::PointerEventData& d) {
      if (e && d.pointerPress) e->SetCurrentSticker(d.pointerPress->getComponent<ui::Image>());
    }, "ScreenshotEditScript.SetCurrentSticker(image)");
  }
  // The finger over one of the editor's controls: no two-finger gesture starts there.
  for (const char* c : {"ShareBtn", "CancelBtn", "EditTextBtn", "StickersBtn"})
    if (GameObject* g = find(c)) {
      auto* t = g->addComponent<ui::EventTrigger>();
      t->add(ui::PointerEventKind::Enter, [e](ui::PointerEventData&) { if (e) e->SetHoverUI(true); },
             "ScreenshotEditScript.SetHoverUI(true)");
      t->add(ui::PointerEventKind::Exit, [e](ui::PointerEventData&) { if (e) e->SetHoverUI(false); },
             "ScreenshotEditScript.SetHoverUI(false)");
    }

  if (ui::Button* b = button("StickersBtn"))
    b->onClick.add([e] {
      if (!e) return;
      e->OpenStickersMenu();
      e->PlayBasicButton();
    }, "ScreenshotEditScript.OpenStickersMenu + ScreenshotEditScript.PlayBasicButton");
  ObjRef menu = find("StickersMenu");
  if (ui::Button* b = button("CloseStickersMenuBtn"))
    b->onClick.add([e, menu] {
      // The menu is hidden directly, so it closes even if the editor is gone; only the sound needs
      // the editor.
      if (menu) menu->setActive(false);
      if (e) e->PlayBasicButton();
    }, "StickersMenu.SetActive(false) + ScreenshotEditScript.PlayBasicButton");
  // Each folder button shows its folder's panel; the panel's back button the folders.
  for (const std::string& f : folders) {
    // Looked up once per folder and captured by both listeners below, so each pair of buttons
    // switches its own panel.
    ObjRef folderPanel = find(f + "Panel");
    if (ui::Button* b = button("Folder_" + f))
      b->onClick.add([e, folderPanel] {
        if (folderPanel) folderPanel->setActive(true);
        if (!e) return;
        e->OpenStickerFolder();
        e->PlayBasicButton();
      }, f + "Panel.SetActive(true) + ScreenshotEditScript.OpenStickerFolder");
    if (ui::Button* b = button(f + "BackBtn"))
      b->onClick.add([e, folderPanel] {
        if (folderPanel) folderPanel->setActive(false);
        if (!e) return;
        e->CloseStickerFolder();
        e->PlayBasicButton();
      }, f + "Panel.SetActive(false) + ScreenshotEditScript.CloseStickerFolder");
    if (GameObject* window = find(f + "Window")) {
      auto* scroll = window->addComponent<StickerGridScroll>();
      // This is the same grid object that was stored in the editor's slot for this folder.
      scroll->Content = componentOn<ui::RectTransform>(w, f + "Grid");
    }
  }
}

}  // namespace mw
