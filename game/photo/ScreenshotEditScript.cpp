/*
 * Fills the folder grids with sticker buttons and lets the user place, drag, scale, turn and
 * delete stickers on the photo. A button press runs SelectSticker, which centres a short-lived
 * ghost, then SpawnSticker, which puts the real sticker there and makes it CurrentSticker. From
 * then on update runs a touch or mouse frame: deleteTest refreshes pos and handles a drop on the
 * bin, press takes the drag offset, dragStep moves the sticker, and the release resets the flags.
 * The order matters, since press and dragStep read pos, and the drop needs stickerMoving before
 * the release clears it.
 */
#include "game/photo/ScreenshotEditScript.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_system.h"
#include "game/core/GameManagerScript.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/navigation/RendererExtensions.h"
#include "game/photo/StickerLibrary.h"
#include "game/photo/two_fingers.h"
#include "game/sound/SoundManager.h"
#include "platform/files.h"

namespace mw {

namespace {

// Seconds the pointer must stay down after a drag step before Delay calls it a move.
constexpr float kMoveDelay = 0.1f;
constexpr float kPopSeconds = 0.5f;
constexpr float kPopGap = 0.01f;
constexpr float kDeleteBelowCentre = 100;
// Lies between the default MinScale of 2 and MaxScale of 12, so the first pinch does not make
// scaleTest jump the sticker to a limit.
const Vec3 kSpawnScale{5, 5, 1};

SoundManager* sound() { return SoundManager::instance.get(); }

void setActive(const ObjRef& o, bool on) {
  if (o) o->setActive(on);
}

// Every image on `g` and below it, depth first, `g`'s own first; only active objects.
void activeImagesUnder(GameObject* g, std::vector<Ref<ui::Image>>& out) {
  // Tests the object's own flag, not its parents', so a grid under a hidden menu is still walked,
  // while a hidden cell is skipped with all that is below it.
  if (!g || !g->activeSelf()) return;
  if (auto* im = g->getComponent<ui::Image>()) out.emplace_back(im);
  for (Transform* c : g->transform().children()) activeImagesUnder(c->gameObject(), out);
}

// The first image on `g` or below it, inactive objects too.
ui::Image* firstImageUnder(GameObject* g) {
  if (!g) return nullptr;
  if (auto* im = g->getComponent<ui::Image>()) return im;
  for (Transform* c : g->transform().children())
    if (ui::Image* im = firstImageUnder(c->gameObject())) return im;
  return nullptr;
}

// The sprite covers the whole texture and pivots on its centre. A null texture gives a null
// sprite, which LoadStickersFolder leaves out.
ui::SpritePtr spriteOf(std::shared_ptr<Texture> t) {
  if (!t) return nullptr;
  auto s = ui::Sprite::create(t, ui::Rect{0, 0, float(t->width()), float(t->height())});
  s->pivot = Vec2(0.5f, 0.5f);
  return s;
}

std::string vecText(const Vec3& v) {
  return "(" + fixedText(v.x, 1) + ", " + fixedText(v.y, 1) + ", " + fixedText(v.z, 1) + ")";
}

}  // namespace

void ScreenshotEditScript::start() {
  hideDeleteZone();
  AllStickers.clear();
  // The folder order fixes the sticker numbers. If the first folder loads 12 stickers they take 0
  // to 11 and the next folder starts at 12, which is the number the SelectSticker operation
  // expects.
  for (const auto& [folder, grid] : grids()) LoadStickersFolder(folder, grid);
  if (Sc_GameManager) setActive(Sc_GameManager->EditScreenshotPanel, false);
}

// Pairs folder names with grids by position, so the library's folder list must keep the order of
// this array and hold no more names than it has entries. A grid that is not set comes out as null.
std::vector<std::pair<std::string, GameObject*>> ScreenshotEditScript::grids() const {
  const ObjRef* g[] = {&StandardsGrid, &CharactersGrid, &EmojisGrid, &DoodlesGrid, &WrittingsGrid,
                       &PropsGrid,     &SignsGrid,      &SocialGrid, &SplattersGrid};
  std::vector<std::pair<std::string, GameObject*>> out;
  const std::vector<std::string>& names = StickerLibrary::folders();
  for (size_t i = 0; i < names.size(); ++i) out.emplace_back(names[i], g[i]->get());
  return out;
}

void ScreenshotEditScript::LoadStickersFolder(const std::string& folder, GameObject* grid) {
  // The packaged pictures of the folder in their stable order, then any picture file
  // put there, by name. A picture is drawn when it is first shown.
  std::vector<ui::SpritePtr> sprites;
  for (const StickerPicture* p : StickerLibrary::inFolder(folder))
    if (p->make)
      if (ui::SpritePtr s = spriteOf(p->make())) sprites.push_back(s);
  std::string dir = files::join(files::join(world().resourceFolder(), "Textures/stickers"), folder);
  for (const std::string& path : files::listFiles(dir, ".png")) {
    Image img;
    std::string error;
    // An unreadable picture costs just itself: it is logged and the rest of the folder still
    // loads.
    if (!readPng(path, img, &error)) {
      Log::write("Stickers: " + path + " is skipped: " + error);
      continue;
    }
    ui::SpritePtr s = spriteOf(Texture::fromImage(std::move(img)));
    s->name = path;
    sprites.push_back(s);
  }
  if (sprites.empty()) Log::write("Stickers: the folder '" + folder + "' holds no sticker");
  // Leaves before either list grows, so a folder without a grid adds neither stickers nor buttons
  // and the two lists stay in step.
  if (!grid || !ButtonPrefab) return;
  for (const ui::SpritePtr& sprite : sprites) {
    AllStickers.push_back(sprite);
    GameObject* b = world().instantiate(ButtonPrefab.get(), grid);
    // Must come before the image search below, because activeImagesUnder finds nothing on an
    // inactive object.
    b->setActive(true);
    // Named after its picture, so a script can press it: "Sticker_<folder>_<name>".
    std::string stem = sprite->name.substr(sprite->name.find_last_of('/') + 1);
    // A name "a/b/star.png" ends as "star". A name without a slash is kept whole, since npos + 1
    // wraps to 0, and the size test keeps a bare ".png" from becoming empty.
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0) stem.resize(stem.size() - 4);
    b->setName("Sticker_" + folder + "_" + stem);
    // The second image in child order (the button's own is the first) shows the sticker.
    std::vector<Ref<ui::Image>> images;
    activeImagesUnder(b, images);
    if (images.size() > 1 && images[1]) images[1]->setSprite(sprite);
    auto* button = b->getComponent<ui::Button>();
    // Added even when null: SelectSticker uses one index for both lists, so a gap here would shift
    // each later button against its sticker.
    AllStickersBtn.emplace_back(button);
    if (!button) continue;
    Ref<ScreenshotEditScript> self = this;
    // The sprite is captured by value because the loop variable is a reference into a local vector
    // that is gone by the time of a click.
    button->onClick.add([self, sprite] {
      if (!self) return;
      self->SelectSticker(sprite);
      self->PlayBasicButton();
    }, "ScreenshotEditScript.SelectSticker + ScreenshotEditScript.PlayBasicButton");
  }
}

void ScreenshotEditScript::OpenStickersMenu() {
  if (SoundManager* s = sound()) s->PlayStickerEmote();
  std::vector<Ref<ui::Image>> images;
  if (FolderSelection)
    if (auto* grid = FolderSelection->getComponentInChildren<ui::GridLayoutGroup>(true))
      activeImagesUnder(grid->gameObject(), images);
  // The whole list is gathered before this loop hides anything, as the walk would skip images
  // already hidden. Each one waits at a tenth of its size for DelayedTweenButton to show it.
  for (const Ref<ui::Image>& im : images) {
    im->gameObject()->setActive(false);
    im->gameObject()->transform().setLocalScale(Vec3(0.1f));
  }
  setActive(StickersMenu, true);
  startRoutine(this, DelayedTweenButton(std::move(images)));
}

// Shows the images one after another, each pop overlapping the next: the starts are 0.01 s apart
// and a pop lasts 0.5 s, so the tenth image starts about 0.09 s after the first. The list is taken
// by value because the routine runs on after OpenStickersMenu has returned, and each Ref is tested
// again since its image may have gone during a wait.
Routine ScreenshotEditScript::DelayedTweenButton(std::vector<Ref<ui::Image>> images) {
  for (size_t i = 0; i < images.size(); ++i) {
    if (ui::Image* im = images[i].get()) {
      im->gameObject()->setActive(true);
      world().sys<TweenSystem>().scale(im->gameObject(), Vec3(1), kPopSeconds).setEase(Ease::OutBack);
    }
    co_await WaitSeconds{kPopGap};
  }
}

// Hides the folder list so that a folder's own panel can take its place; CloseStickerFolder brings
// the list back.
void ScreenshotEditScript::OpenStickerFolder() { setActive(FolderSelection, false); }

void ScreenshotEditScript::CloseStickerFolder() { setActive(FolderSelection, true); }

void ScreenshotEditScript::SelectSticker(const ui::SpritePtr& sprite) {
  auto it = std::find(AllStickers.begin(), AllStickers.end(), sprite);
  StickerIndex = it == AllStickers.end() ? -1 : int(it - AllStickers.begin());
  // An unknown picture leaves StickerIndex at -1, which press and both frames read as no sticker
  // chosen, so stickers already placed cannot be dragged until a known one is picked.
  if (StickerIndex < 0) {
    Log::write("Stickers: the chosen picture is not one of the loaded stickers");
    return;
  }
  // A ghost can be left from an earlier choice when SpawnSticker returned early, for example
  // without a StickerPrefab.
  if (GhostSticker) {
    GhostSticker->setActive(false);
    world().destroy(GhostSticker.get());
  }
  if (!GhostStickerPrefab || !CanvasParent) return;
  GameObject* ghost = world().instantiate(GhostStickerPrefab.get(), nullptr);
  ghost->transform().setPosition(Vec3(0));
  ghost->transform().setRotation(Quat(1, 0, 0, 0));
  ghost->transform().setParent(&CanvasParent->transform(), true);
  ghost->setActive(true);
  if (auto* im = ghost->getComponent<ui::Image>()) im->setSprite(sprite);
  // Scale and position are set after the parenting, so they count in the sticker layer's own space
  // and replace whatever the change of parent worked out.
  ghost->transform().setLocalScale(kSpawnScale);
  if (auto* rt = ghost->getComponent<ui::RectTransform>()) rt->setAnchoredPosition(Vec2(0));
  ghost->transform().setLocalPosition(Vec3(0));
  GhostSticker = ghost;
  // The button's category panel: button → grid → viewport → panel.
  if (size_t(StickerIndex) < AllStickersBtn.size() && AllStickersBtn[size_t(StickerIndex)]) {
    // Climbs exactly three parents, so the button must keep this depth below its panel; with a
    // shorter chain t ends null and nothing is hidden.
    Transform* t = &AllStickersBtn[size_t(StickerIndex)]->gameObject()->transform();
    for (int i = 0; i < 3 && t; ++i) t = t->parent();
    if (t) t->gameObject()->setActive(false);
  }
  // Leaves the menu ready for its next opening: the folder list shown and the used category
  // closed.
  setActive(FolderSelection, true);
  setActive(StickersMenu, false);
  SpawnSticker();
}

// Replaces the ghost with a real sticker at the ghost's world position. It needs a ghost from
// SelectSticker and clears it at the end, so a second call in a row does nothing.
void ScreenshotEditScript::SpawnSticker() {
  if (!GhostSticker || !StickerPrefab || !CanvasParent || StickerIndex < 0 || size_t(StickerIndex) >= AllStickers.size())
    return;
  Vec3 at = GhostSticker->transform().position();
  GameObject* s = world().instantiate(StickerPrefab.get(), nullptr);
  s->transform().setPosition(at);
  s->transform().setRotation(Quat(1, 0, 0, 0));
  s->transform().setParent(&CanvasParent->transform(), true);
  s->setActive(true);
  if (auto* im = s->getComponent<ui::Image>()) im->setSprite(AllStickers[size_t(StickerIndex)]);
  s->transform().setLocalScale(kSpawnScale);
  // The new sticker is the current one at once, so it can be scaled with two fingers without being
  // touched first.
  CurrentSticker = s->getComponent<ui::RectTransform>();
  // A sticker's last allowed place starts where it was placed.
  std::erase_if(lastAllowed_, [](const auto& e) { return !e.first; });
  lastAllowed_.emplace_back(ObjRef(s), s->transform().position());
  GhostSticker->setActive(false);
  world().destroy(GhostSticker.get());
  GhostSticker = nullptr;
}

// Falls back to the present position for a sticker that has no record.
Vec3 ScreenshotEditScript::lastAllowedPosition(GameObject* sticker) const {
  for (const auto& [g, p] : lastAllowed_)
    if (g.get() == sticker) return p;
  return sticker ? sticker->transform().position() : Vec3(0);
}

void ScreenshotEditScript::update() {
  if (MouseInput)
    mouseFrame();
  else
    touchFrame();
}

// Runs first in both frames. It turns the pointer into pos, in the local space of RT_UI, and pos
// keeps its former value when the pointer cannot be mapped. Then it measures how near the pointer
// is to the bin.
void ScreenshotEditScript::deleteTest() {
  Input& in = world().input();
  Vec3 pointer = in.pointerPosition();
  if (Sc_GameManager && Sc_GameManager->UICamera) {
    GameObject* rt = nullptr;
    MenusAnimationsManager* nav = Sc_GameManager->Sc_AnimationManager.get();
    if (nav && nav->RT_UI) rt = nav->RT_UI->gameObject();
    Vec2 local;
    if (rt && ui::UiSystem::screenPointToLocalPointInRectangle(rt->getComponent<ui::RectTransform>(), Vec2(pointer),
                                                               Sc_GameManager->UICamera.get(), local))
      pos = local;
  }
  if (!CurrentSticker || !DeleteZone || !Sc_GameManager || !Sc_GameManager->UICamera) return;
  Vec2 z = ui::worldToScreen(Sc_GameManager->UICamera.get(), DeleteZone->gameObject()->transform().position());
  // The distance is taken in screen pixels from a point 100 below the zone's centre. With the
  // centre at y 200 that point is at y 100, so with the default radius of 150 a pointer straight
  // above it at y 240 is near (140) and one at y 260 is not (160).
  float d = glm::length(Vec2(pointer) - Vec2(z.x, z.y - kDeleteBelowCentre));
  if (d < F_DeletingZone) {
    // Only a release that ends a move of the sticker drops it in the bin: a tap near the
    // hidden zone (the share button, a colour) leaves it.
    if (in.pointerUp() && stickerMoving) {
      world().destroy(CurrentSticker->gameObject());
      CurrentSticker = nullptr;
      // Cleared here so that mouseFrame, which goes on after this call, does not also play the
      // put-down sound for the same release.
      stickerMoving = false;
      OverDeleteUI = false;
      setDeleteColour(false);
      if (SoundManager* s = sound()) s->PlayDeleteSticker();
    }
    setDeleteColour(true);
  } else {
    setDeleteColour(false);
  }
}

// Arms a drag when the pointer goes down above the lower band: on a screen 900 high the band ends
// at 900 / 4.5 = 200, and a press at 200 or lower does not arm. Disarming first keeps an earlier
// touch's offset from being used again.
void ScreenshotEditScript::press() {
  Input& in = world().input();
  if (!in.pointerDown()) return;
  pressArmed_ = false;
  if (in.pointerPosition().y > float(world().screenHeight()) / 4.5f && StickerIndex >= 0 && CurrentSticker) {
    Vec2 a = CurrentSticker->anchoredPosition();
    // The offset keeps the sticker from jumping to the finger. With the sticker at (40, 10) and
    // pos at (100, 50) it is (-60, -40); when pos moves to (130, 50), dragStep puts the sticker at
    // (70, 10).
    StartPos = Vec3(a - pos, 0);
    pressArmed_ = true;
  }
}

void ScreenshotEditScript::dragStep() {
  ui::RectTransform* rt = CurrentSticker.get();
  if (!rt) return;
  // A touch that began in the lower band (or before a sticker was chosen) took no offset:
  // it never drags.
  if (!pressArmed_) return;
  rt->setAnchoredPosition(pos + Vec2(StartPos));
  // Checked after the move, because the test looks at the corners where the sticker now stands and
  // may put it back.
  borderTest(*rt);
  if (!stickerMoving) startRoutine(this, Delay());
}

// Turns a held drag into a move. If the pointer is up when the wait ends the flag is left as it
// was, so a short tap does not hide the menus or count as a drop on the bin.
Routine ScreenshotEditScript::Delay() {
  co_await WaitSeconds{kMoveDelay};
  if (world().input().pointerHeld()) stickerMoving = true;
}

// Keeps a dragged sticker wholly in view. With all four corners visible its position is recorded;
// with three or fewer it goes back to the record, both axes together, so it does not slide along
// an edge. Without a camera there is no limit.
void ScreenshotEditScript::borderTest(ui::RectTransform& sticker) {
  if (!Sc_GameManager || !Sc_GameManager->UICamera) return;
  GameObject* g = sticker.gameObject();
  auto it = std::find_if(lastAllowed_.begin(), lastAllowed_.end(), [g](const auto& e) { return e.first.get() == g; });
  // A sticker with no record starts with where it is now, so a failed first test leaves it in
  // place.
  if (it == lastAllowed_.end()) it = lastAllowed_.insert(lastAllowed_.end(), {ObjRef(g), g->transform().position()});
  if (RendererExtensions::CountCornersVisibleFrom(sticker, *Sc_GameManager->UICamera) != 4) {
    g->transform().setPosition(it->second);
  } else {
    it->second = g->transform().position();
  }
  LastPos = it->second;
}

void ScreenshotEditScript::scaleTest(GameObject* sticker) {
  // z stays 1: a zero z scale is a singular transform that no hit test can invert.
  Transform& t = sticker->transform();
  // Only x is compared and both axes are then set, which holds because stickers start with equal x
  // and y and a pinch scales both by one factor. An x of 15 with MaxScale 12 gives (12, 12, 1).
  if (t.localScale().x > MaxScale) t.setLocalScale(Vec3(MaxScale, MaxScale, 1));
  if (t.localScale().x < MinScale) t.setLocalScale(Vec3(MinScale, MinScale, 1));
}

void ScreenshotEditScript::showDeleteZone(bool playGrab) {
  if (!DeleteZone) return;
  GameObject* z = DeleteZone->gameObject();
  // Returning when the zone is already visible makes the grab sound play once per showing, though
  // mouseFrame calls this on each moving frame.
  if (z->activeInHierarchy()) return;
  if (playGrab)
    if (SoundManager* s = sound()) s->PlayStickerGrab();
  z->setActive(true);
}

void ScreenshotEditScript::hideDeleteZone() {
  if (DeleteZone) DeleteZone->gameObject()->setActive(false);
}

void ScreenshotEditScript::setDeleteColour(bool near) {
  if (!DeleteZone) return;
  // Uses firstImageUnder since deleteTest also sets the colour while the zone is hidden, when a
  // search of active objects would find nothing.
  if (ui::Image* im = firstImageUnder(DeleteZone->gameObject())) im->color = near ? Color(1, 0, 0, 1) : Color(1, 1, 1, 1);
}

// Off while a sticker moves, so the text and its background do not catch the pointer; a release
// turns them on again.
void ScreenshotEditScript::textTakesTouches(bool on) {
  if (TextImage) TextImage->raycastTarget = on;
  if (TextParent) TextParent->raycastTarget = on;
}

// One frame of touch input. The menus follow stickerMoving as the last frame or Delay left it, so
// a release handled at the end brings them back on the next frame.
void ScreenshotEditScript::touchFrame() {
  Input& in = world().input();
  deleteTest();
  int fingers = in.touchCount();
  // The zone as the frame found it: shown for an armed touch below, it still sounds the
  // grab when a move first shows it.
  bool zoneWasShown = DeleteZone && DeleteZone->gameObject()->activeInHierarchy();
  if (CanDelete && fingers == 1) showDeleteZone(false);
  bool shareOn = Sc_GameManager && Sc_GameManager->ShareOn;
  if (stickerMoving) {
    if (GridUI) GridUI->setEnabled(false);
    setActive(NotStickersMenus, false);
    textTakesTouches(false);
    setActive(TextOnScreen, false);
    if (!zoneWasShown)
      if (SoundManager* s = sound()) s->PlayStickerGrab();
    showDeleteZone(false);
  } else {
    if (GridUI) GridUI->setEnabled(true);
    // While ShareOn is set these menus are left as they are.
    if (!shareOn) setActive(NotStickersMenus, true);
    hideDeleteZone();
  }
  press();
  float band = float(world().screenHeight()) / 4.5f;
  if (fingers == 1 && in.touch(0).phase == TouchPhase::Began && in.pointerPosition().y > band && StickerIndex >= 0)
    CanDelete = true;
  // EditScale stays set from the first two-finger frame until a release, so a pinch that drops to
  // one finger does not go on as a drag with an old offset.
  if (in.pointerHeld() && fingers == 1 && !EditScale && StickerIndex >= 0 && StickerHover) dragStep();

  if (fingers == 2 && !HoverUI && StickerIndex >= 0 && CurrentSticker) {
    EditScale = true;
    const Touch& t0 = in.touch(0);
    const Touch& t1 = in.touch(1);
    Transform& st = CurrentSticker->gameObject()->transform();
    // The second finger's landing fixes the gesture's start: scale, turn, distance and angle.
    // Later frames are worked out from these values and not from the previous frame, so rounding
    // does not build up.
    if (t1.phase == TouchPhase::Began) {
      StartScale = st.localScale();
      StartDistance = fingersDistance(t0, t1) / 100.f;
      StartRot = st.localEulerAngles();
      StartAngle = fingersAngle(t0, t1);
      stickerMoving = false;
    }
    if (t0.phase == TouchPhase::Moved) {
      // A pinch counts as a move at once, without Delay's wait.
      stickerMoving = true;
      float d = fingersDistance(t0, t1);
      float a = fingersAngle(t0, t1);
      // A release zeroes both start values, so zero means that this gesture's start is unknown;
      // the test also keeps the division below from a zero distance.
      if (StartScale != Vec3(0) && StartDistance > 0) {
        // Scale follows the ratio of distances. Fingers that start 200 apart store 2; at 300 a
        // sticker of scale 5 becomes 5 * 3 / 2 = 7.5, and at 600 it would be 15, which scaleTest
        // cuts to 12. The turn adds the change of angle: from 10 degrees, fingers going from 30 to
        // 75 give 55.
        st.setLocalScale(Vec3(StartScale.x * (d / 100.f) / StartDistance, StartScale.y * (d / 100.f) / StartDistance, 1));
        scaleTest(CurrentSticker->gameObject());
        st.setLocalEulerAngles(Vec3(0, 0, StartRot.z + (a - StartAngle)));
        if (DebugTxt)
          DebugTxt->setText("StartRot : " + vecText(StartRot) + " StartAngle : " + fixedText(StartAngle, 1) +
                            "Angle : " + fixedText(a, 1) + " Rotation : " + vecText(st.localEulerAngles()));
      } else {
        // The gesture's start was not seen: take it from here.
        StartScale = st.localScale();
        StartDistance = d / 100.f;
        StartRot = st.localEulerAngles();
        StartAngle = a;
      }
    }
  }

  // Ends the gesture after deleteTest has had its chance to use stickerMoving. Clearing the start
  // values and pressArmed_ makes the next touch take its own.
  if (in.pointerUp() && StickerIndex >= 0) {
    if (SoundManager* s = sound()) s->PlayStickerPut();
    StickerHover = HoverUI = stickerMoving = false;
    StartDistance = 0;
    StartScale = Vec3(0);
    EditScale = CanDelete = false;
    pressArmed_ = false;
    hideDeleteZone();
    textTakesTouches(true);
    setActive(TextOnScreen, true);
  }
}

void ScreenshotEditScript::mouseFrame() {
  Input& in = world().input();
  deleteTest();
  if (stickerMoving) {
    if (GridUI) GridUI->setEnabled(false);
    setActive(NotStickersMenus, false);
    showDeleteZone(true);
  }
  press();
  // Once a move has begun, stickerMoving keeps the drag going even when the pointer leaves the
  // sticker, as it does when borderTest holds the sticker back.
  if (in.pointerHeld() && StickerIndex >= 0 && (StickerHover || stickerMoving) && CurrentSticker) dragStep();
  if (in.pointerUp()) {
    if (stickerMoving)
      if (SoundManager* s = sound()) s->PlayStickerPut();
    // StickerHover is left alone, unlike in touchFrame, since a mouse can still be over the
    // sticker after its button is up.
    HoverUI = stickerMoving = false;
    pressArmed_ = false;
    hideDeleteZone();
    // The menus come back here because this frame has no branch for a sticker at rest.
    if (GridUI) GridUI->setEnabled(true);
    if (!(Sc_GameManager && Sc_GameManager->ShareOn)) setActive(NotStickersMenus, true);
  }
}

void ScreenshotEditScript::SetStickerHover(bool value) { StickerHover = value; }

// While set, it keeps two fingers from scaling the current sticker.
void ScreenshotEditScript::SetHoverUI(bool value) { HoverUI = value; }

void ScreenshotEditScript::SetStickerOverDeleteZone(bool value) {
  OverDeleteUI = value;
  if (DeleteZone)
    if (auto* im = DeleteZone->gameObject()->getComponent<ui::Image>()) im->color = value ? Color(1, 0, 0, 1) : Color(1);
}

// Ignored during a move, so dragging one sticker across another does not change which one is held.
// In touch mode it also needs exactly one finger.
void ScreenshotEditScript::SetCurrentSticker(ui::Image* image) {
  if (!image) return;
  if ((MouseInput || world().input().touchCount() == 1) && !stickerMoving)
    CurrentSticker = image->gameObject()->getComponent<ui::RectTransform>();
}

void ScreenshotEditScript::ClearSticker() {
  if (!CanvasParent) return;
  // Takes each child of the layer, so nothing that must survive may be parented there.
  // StickerIndex keeps its value.
  for (Transform* t : CanvasParent->transform().children()) world().destroy(t->gameObject());
  CurrentSticker = nullptr;
  lastAllowed_.clear();
}

void ScreenshotEditScript::PlaySound(SoundEmitter* emitter) {
  if (SoundManager* s = sound()) s->PlayEmitterOutSound(emitter);
}

void ScreenshotEditScript::PlayBasicButton() {
  if (SoundManager* s = sound()) s->BasicButtonPlay();
}

void ScreenshotEditScript::describe(Describer& d) {
  d.field("Sc_GameManager", Sc_GameManager);
  d.field("CanvasParent", CanvasParent);
  d.field("StickerPrefab", StickerPrefab);
  d.field("GhostStickerPrefab", GhostStickerPrefab);
  d.field("ButtonPrefab", ButtonPrefab);
  d.field("DebugTxt", DebugTxt);
  // Gives the number of loaded stickers, not the sprites.
  d.readOnly("AllStickers", [this] { return Json(AllStickers.size()); });
  d.field("AllStickersBtn", AllStickersBtn);
  d.field("StickerIndex", StickerIndex);
  d.field("StandardsGrid", StandardsGrid);
  d.field("CharactersGrid", CharactersGrid);
  d.field("EmojisGrid", EmojisGrid);
  d.field("DoodlesGrid", DoodlesGrid);
  d.field("WrittingsGrid", WrittingsGrid);
  d.field("PropsGrid", PropsGrid);
  d.field("SignsGrid", SignsGrid);
  d.field("SocialGrid", SocialGrid);
  d.field("SplattersGrid", SplattersGrid);
  d.field("DeleteZone", DeleteZone);
  d.field("GridUI", GridUI);
  d.field("StickersMenu", StickersMenu);
  d.field("NotStickersMenus", NotStickersMenus);
  d.field("StickerHover", StickerHover);
  d.field("HoverUI", HoverUI);
  d.field("OverDeleteUI", OverDeleteUI);
  d.field("CurrentSticker", CurrentSticker);
  d.field("StartScale", StartScale);
  d.field("StartPos", StartPos);
  d.field("LastPos", LastPos);
  d.field("pos", pos);
  d.field("StartRot", StartRot);
  d.field("StartAngle", StartAngle);
  d.field("StartDistance", StartDistance);
  d.field("EditScale", EditScale);
  d.field("CanDelete", CanDelete);
  d.field("stickerMoving", stickerMoving);
  d.field("GhostSticker", GhostSticker);
  d.field("TextOnScreen", TextOnScreen);
  d.field("TextImage", TextImage);
  d.field("TextParent", TextParent);
  d.field("MaxScale", MaxScale);
  d.field("MinScale", MinScale);
  d.field("F_DeletingZone", F_DeletingZone);
  d.field("FolderSelection", FolderSelection);
  d.field("MouseInput", MouseInput);
  d.op("OpenStickersMenu", this, &ScreenshotEditScript::OpenStickersMenu);
  d.op("OpenStickerFolder", this, &ScreenshotEditScript::OpenStickerFolder);
  d.op("CloseStickerFolder", this, &ScreenshotEditScript::CloseStickerFolder);
  d.op("SpawnSticker", this, &ScreenshotEditScript::SpawnSticker);
  d.op("SetStickerHover", this, &ScreenshotEditScript::SetStickerHover);
  d.op("SetHoverUI", this, &ScreenshotEditScript::SetHoverUI);
  d.op("SetStickerOverDeleteZone", this, &ScreenshotEditScript::SetStickerOverDeleteZone);
  d.op("ClearSticker", this, &ScreenshotEditScript::ClearSticker);
  d.op("PlayBasicButton", this, &ScreenshotEditScript::PlayBasicButton);
  // A sticker by its place in load order, as its button would choose it.
  d.op("SelectSticker", 1, [this](const Json& args) {
    // Anything but a single integer becomes -1 and ends in the log line below.
    int i = args.size() == 1 && args[0].is_number_integer() ? args[0].get<int>() : -1;
    if (i < 0 || size_t(i) >= AllStickers.size()) {
      Log::write("ScreenshotEditScript.SelectSticker: no sticker " + std::to_string(i));
      return;
    }
    SelectSticker(AllStickers[size_t(i)]);
  });
}

}  // namespace mw
