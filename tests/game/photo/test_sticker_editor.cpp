// The sticker editor on the real character scene, in this process, with the photo editor
// open: the buttons loaded from the nine folders, placing a sticker, dragging it with one
// finger, scaling and turning it with two, the lower band, the bin, the border test, the
// clearing, the mouse's frame, the menu's pop-in and the grids' scrolling.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_system.h"
#include "game/photo/ScreenshotEditScript.h"
#include "game/photo/StickerGridScroll.h"
#include "game/photo/StickerLibrary.h"
#include "game/sound/SoundManager.h"
#include "platform/files.h"
#include "tests/support/character_session.h"
#include "tests/support/temp_dir.h"

namespace mw {
namespace {

namespace fs = std::filesystem;

struct StickerSession : CharacterSession {
  ScreenshotEditScript* ed = nullptr;
  explicit StickerSession(int width = 1080, int height = 1920) : CharacterSession("Tobrik", false, false, "English", width, height) {
    GameObject* panel = w->findIncludingInactive("EditScreenshotPanel");
    ed = panel->getComponent<ScreenshotEditScript>();
    if (SoundManager* s = SoundManager::instance.get()) s->FXOn = true;
    panel->setActive(true);
    nav->OpenScreenshot();
    frames(2);
    if (AudioSystem* a = w->sysIfAny<AudioSystem>()) a->clearCalls();
  }
  GameObject* find(const std::string& n) { return w->findIncludingInactive(n); }
  bool active(const std::string& n) {
    GameObject* g = find(n);
    return g && g->activeInHierarchy();
  }
  bool click(const std::string& n) { return w->sys<ui::UiSystem>().click(find(n)); }
  // The placed stickers, in the order they were placed.
  std::vector<GameObject*> stickers() {
    std::vector<GameObject*> out;
    for (Transform* t : find("StickerLayer")->transform().children())
      if (t->gameObject()->alive() && t->gameObject()->tag() == "sticker") out.push_back(t->gameObject());
    return out;
  }
  GameObject* place(int index) {
    ed->SelectSticker(ed->AllStickers.at(size_t(index)));
    frame();
    return ed->CurrentSticker ? ed->CurrentSticker->gameObject() : nullptr;
  }
  Vec2 screenOf(GameObject* g) {
    auto* rt = g->getComponent<ui::RectTransform>();
    Vec3 c[4];
    rt->worldCorners(c);
    return ui::worldToScreen(hub->UICamera.get(), (c[0] + c[2]) * 0.5f);
  }
  Vec2 anchored(GameObject* g) { return g->getComponent<ui::RectTransform>()->anchoredPosition(); }
  // One finger down at `from`, moved to `to` in `steps` frames, held `hold` frames more.
  void drag(Vec2 from, Vec2 to, int steps, int hold, bool release = true) {
    frame({TouchEvent{0, TouchPhase::Began, from}});
    for (int i = 1; i <= steps; ++i) frame({TouchEvent{0, TouchPhase::Moved, from + (to - from) * (float(i) / float(steps))}});
    frames(hold);
    if (release) frame({TouchEvent{0, TouchPhase::Ended, to}});
  }
  int plays(const std::string& emitter) {
    int n = 0;
    if (AudioSystem* a = w->sysIfAny<AudioSystem>())
      for (const SoundCall& c : a->calls()) n += c.op == "play" && c.emitter == "SoundManager/" + emitter;
    return n;
  }
  // Where the bin takes a drop: 100 px below the zone's centre on the screen.
  Vec2 binPoint() {
    Vec2 z = screenOf(find("DeleteZone"));
    return Vec2(z.x, z.y - 100);
  }
};

// Every folder's grid holds one button a picture, in the library's order, and the two
// lists match by index: button i shows sticker i.
TEST(StickerEditor, TheButtonsAreThePicturesOfTheNineFoldersInOrder) {
  StickerSession s;
  size_t k = 0;
  for (const auto& [folder, grid] : s.ed->grids()) {
    SCOPED_TRACE(folder);
    ASSERT_TRUE(grid);
    std::vector<const StickerPicture*> pics = StickerLibrary::inFolder(folder);
    EXPECT_GE(pics.size(), 8u);
    ASSERT_EQ(grid->transform().childCount(), int(pics.size()));
    for (size_t i = 0; i < pics.size(); ++i, ++k) {
      GameObject* b = grid->transform().child(int(i))->gameObject();
      ASSERT_LT(k, s.ed->AllStickers.size());
      EXPECT_EQ(s.ed->AllStickersBtn[k]->gameObject(), b);
      auto* pic = b->transform().find("Picture")->gameObject()->getComponent<ui::Image>();
      EXPECT_EQ(pic->sprite(), s.ed->AllStickers[k]);
      EXPECT_EQ(s.ed->AllStickers[k]->name, "sticker/" + folder + "/" + pics[i]->name);
    }
  }
  EXPECT_EQ(k, s.ed->AllStickers.size());
  EXPECT_EQ(s.ed->AllStickers.size(), StickerLibrary::pictures().size());
}

// A picture file put in a folder joins its grid after the drawn ones; a damaged one is
// skipped with a line in the log, and a folder with nothing in it gives an empty grid.
TEST(StickerEditor, PictureFilesJoinTheirFolderADamagedOneIsSkippedAndAnEmptyFolderGivesNoButton) {
  StickerSession s;
  TempDir dir{"mw-sticker-files"};
  std::string signs = dir.path + "/Textures/stickers/Signs";
  ASSERT_TRUE(files::ensureFolder(signs));
  ASSERT_TRUE(files::ensureFolder(dir.path + "/Textures/stickers/Props"));
  ASSERT_TRUE(writePng(signs + "/a_drawn.png", Image(32, 32, 0xff00ff00u)));
  ASSERT_TRUE(files::writeWhole(signs + "/b_damaged.png", "\x89PNG not really"));
  s.platform.resources = dir.path;
  struct Restore {
    std::vector<StickerPicture> kept = StickerLibrary::pictures();
    ~Restore() { StickerLibrary::set(kept); }
  } restore;
  StickerLibrary::set({});  // only the files this time
  GameObject* g1 = s.w->createObject("SignsTestGrid");
  GameObject* g2 = s.w->createObject("PropsTestGrid");
  size_t before = s.ed->AllStickers.size();
  s.ed->LoadStickersFolder("Signs", g1);
  s.ed->LoadStickersFolder("Props", g2);
  EXPECT_EQ(g1->transform().childCount(), 1);
  EXPECT_EQ(g2->transform().childCount(), 0);
  EXPECT_EQ(s.ed->AllStickers.size(), before + 1);
  EXPECT_EQ(s.ed->AllStickers.back()->texture->width(), 32);
  EXPECT_TRUE(logHas("b_damaged.png is skipped"));
  EXPECT_TRUE(logHas("Stickers: the folder 'Props' holds no sticker"));
}

// Through the menu: a folder button opens its grid, a sticker button places exactly one
// sticker in the middle of the photo at (5, 5, 1), current at once, and closes the menu.
TEST(StickerEditor, APressOnAStickerButtonPlacesOneStickerInTheMiddleAsTheCurrentOne) {
  StickerSession s;
  ASSERT_TRUE(s.click("StickersBtn"));
  EXPECT_TRUE(s.active("StickersMenu"));
  s.frames(40);  // the folder buttons popped in
  ASSERT_TRUE(s.click("Folder_Emojis"));
  EXPECT_TRUE(s.active("EmojisPanel"));
  EXPECT_FALSE(s.active("FolderSelection"));
  s.frame();
  GameObject* third = s.find("EmojisGrid")->transform().child(2)->gameObject();
  ASSERT_TRUE(s.w->sys<ui::UiSystem>().click(third));
  s.frame();
  std::vector<GameObject*> placed = s.stickers();
  ASSERT_EQ(placed.size(), 1u);
  GameObject* st = placed[0];
  EXPECT_EQ(st->name(), "StickerPrefab(Clone)");
  EXPECT_EQ(st->transform().localScale(), Vec3(5, 5, 1));
  ASSERT_TRUE(s.ed->CurrentSticker);
  EXPECT_EQ(s.ed->CurrentSticker->gameObject(), st);
  Vec2 at = s.screenOf(st);
  EXPECT_NEAR(at.x, 540, 0.5f);
  EXPECT_NEAR(at.y, 960, 0.5f);
  int emojis = int(StickerLibrary::inFolder("Standards").size() + StickerLibrary::inFolder("Characters").size());
  EXPECT_EQ(s.ed->StickerIndex, emojis + 2);
  EXPECT_EQ(st->getComponent<ui::Image>()->sprite(), s.ed->AllStickers[size_t(emojis + 2)]);
  EXPECT_FALSE(s.active("StickersMenu"));
  EXPECT_FALSE(s.active("EmojisPanel"));
  EXPECT_TRUE(s.find("FolderSelection")->activeSelf());
  EXPECT_FALSE(s.find("GhostStickerPrefab(Clone)") && s.find("GhostStickerPrefab(Clone)")->alive() &&
               s.find("GhostStickerPrefab(Clone)")->activeSelf());
}

// On a half-size screen the canvas is scaled by a half: a finger's movement moves the
// sticker by twice as many interface units, and it stays under the finger.
TEST(StickerEditor, AOneFingerDragMovesTheStickerByTheFingersMoveOverTheCanvasScale) {
  StickerSession s(540, 960);
  GameObject* st = s.place(0);
  ASSERT_TRUE(st);
  Vec2 a0 = s.anchored(st);
  Vec2 from = s.screenOf(st);
  s.drag(from, from + Vec2(50, 80), 5, 0, false);
  Vec2 moved = s.anchored(st) - a0;
  EXPECT_NEAR(moved.x, 100, 0.01f);
  EXPECT_NEAR(moved.y, 160, 0.01f);
  Vec2 now = s.screenOf(st);
  EXPECT_NEAR(now.x, from.x + 50, 0.5f);
  EXPECT_NEAR(now.y, from.y + 80, 0.5f);
}

// Two fingers 200 px apart on either side of the sticker, then one move: the ratio of the
// distances scales x and y (clamped to the limits, z kept at 1), the turn of the line
// between them turns the sticker, and only the first finger's move counts.
TEST(StickerEditor, TheTwoFingerTable) {
  StickerSession s;
  struct Case {
    const char* what;
    int moving;  // which finger moves
    Vec2 to;     // its new place, from the sticker's centre
    Vec3 scale;
    float turn;
  };
  const float mx = s.ed->MaxScale, mn = s.ed->MinScale;
  const Case cases[] = {
      {"twice as far apart", 0, {300, 0}, {10, 10, 1}, 0},
      {"past the largest scale", 0, {500, 0}, {mx, mx, 1}, 0},
      {"past the smallest scale", 0, {-60, 0}, {mn, mn, 1}, 0},
      {"a quarter turn counter-clockwise", 0, {-100, 200}, {5, 5, 1}, 90},
      {"the second finger alone", 1, {-300, 0}, {5, 5, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.ed->ClearSticker();
    s.frame();
    GameObject* st = s.place(0);
    ASSERT_TRUE(st);
    Vec2 m = s.screenOf(st);
    Vec2 f0 = m + Vec2(100, 0), f1 = m - Vec2(100, 0);
    s.frame({TouchEvent{0, TouchPhase::Began, f0}});
    s.frame({TouchEvent{1, TouchPhase::Began, f1}});
    s.frame({TouchEvent{c.moving, TouchPhase::Moved, m + c.to}});
    Vec3 sc = st->transform().localScale();
    EXPECT_NEAR(sc.x, c.scale.x, 1e-3f);
    EXPECT_NEAR(sc.y, c.scale.y, 1e-3f);
    EXPECT_EQ(sc.z, 1.f);
    float z = st->transform().localEulerAngles().z;
    EXPECT_NEAR(std::remainder(z - c.turn, 360.f), 0.f, 1e-2f);
    s.frame({TouchEvent{0, TouchPhase::Ended, f0}, TouchEvent{1, TouchPhase::Ended, f1}});
    s.frame();
  }
}

// Once two fingers have scaled, lifting the second leaves the first unable to drag until
// it lifts too; the next touch drags again.
TEST(StickerEditor, AfterATwoFingerGestureOneFingerDoesNotDragUntilReleased) {
  StickerSession s;
  GameObject* st = s.place(0);
  Vec2 m = s.screenOf(st);
  s.frame({TouchEvent{0, TouchPhase::Began, m + Vec2(40, 0)}});
  s.frame({TouchEvent{1, TouchPhase::Began, m - Vec2(40, 0)}});
  s.frame({TouchEvent{0, TouchPhase::Moved, m + Vec2(60, 0)}});
  s.frame({TouchEvent{1, TouchPhase::Ended, m - Vec2(40, 0)}});
  s.frame();
  Vec2 a = s.anchored(st);
  s.frame({TouchEvent{0, TouchPhase::Moved, m + Vec2(60, 150)}});
  s.frame({TouchEvent{0, TouchPhase::Moved, m + Vec2(60, 200)}});
  EXPECT_EQ(s.anchored(st), a) << "no drag while the gesture's finger is still down";
  s.frame({TouchEvent{0, TouchPhase::Ended, m + Vec2(60, 200)}});
  s.frame();
  Vec2 at = s.screenOf(st);
  s.drag(at, at + Vec2(0, 100), 4, 0);
  EXPECT_NEAR(s.anchored(st).y - a.y, 100, 0.01f) << "the next touch drags";
}

// The second finger went down on a control (HoverUI), so the gesture's start was not
// seen: the first move only takes the scale from there, the next one scales.
TEST(StickerEditor, AMissedGestureStartIsTakenAtTheFirstMove) {
  StickerSession s;
  GameObject* st = s.place(0);
  Vec2 m = s.screenOf(st);
  Vec2 share = s.screenOf(s.find("ShareBtn"));
  s.frame({TouchEvent{0, TouchPhase::Began, m}});
  s.frame({TouchEvent{1, TouchPhase::Began, share}});
  EXPECT_TRUE(s.ed->HoverUI);
  Vec2 f1 = share + Vec2(-300, 300);  // off the button
  s.frame({TouchEvent{1, TouchPhase::Moved, f1}});
  EXPECT_FALSE(s.ed->HoverUI);
  Vec2 f0 = m + Vec2(10, 0);
  s.frame({TouchEvent{0, TouchPhase::Moved, f0}});
  EXPECT_EQ(st->transform().localScale(), Vec3(5, 5, 1)) << "the first move only takes the start";
  Vec2 far = f1 + (f0 - f1) * 1.5f;
  s.frame({TouchEvent{0, TouchPhase::Moved, far}});
  EXPECT_NEAR(st->transform().localScale().x, 7.5f, 1e-3f);
  EXPECT_EQ(st->transform().localScale().z, 1.f);
}

// A touch that begins in the lower band (y at most a 4.5th of the screen) takes no drag
// offset, never drags, and never arms the bin: the sticker stays where it is.
TEST(StickerEditor, ATouchBeginningInTheLowerBandNeitherDragsNorArmsTheBin) {
  StickerSession s;
  GameObject* st = s.place(0);
  Vec2 m = s.screenOf(st);
  Vec2 low(540, 330);  // under 1920 / 4.5 = 426.7
  // held until it moves, so the label on the way takes no touch, then down into the band
  s.frame({TouchEvent{0, TouchPhase::Began, m}});
  s.frames(8);
  for (int i = 1; i <= 6; ++i) s.frame({TouchEvent{0, TouchPhase::Moved, m + (low - m) * (float(i) / 6.f)}});
  s.frame({TouchEvent{0, TouchPhase::Ended, low}});
  s.frame();
  ASSERT_NEAR(s.screenOf(st).y, 330, 0.5f) << "a sticker may lie in the band";
  Vec2 a = s.anchored(st);
  s.frame({TouchEvent{0, TouchPhase::Began, low}});
  EXPECT_TRUE(s.ed->StickerHover);
  for (int i = 1; i <= 20; ++i) {
    s.frame({TouchEvent{0, TouchPhase::Moved, low + Vec2(0, 30.f * float(i))}});
    EXPECT_FALSE(s.active("DeleteZone"));
  }
  EXPECT_EQ(s.anchored(st), a);
  EXPECT_FALSE(s.ed->stickerMoving);
}

// Dragged onto the bin (within F_DeletingZone of the point 100 px below its centre) and
// let go there after it moved: gone, with the delete sound. Just outside: kept. A tap
// there that moved no sticker (a press on a button next to it) deletes nothing.
TEST(StickerEditor, ADropOnTheBinDeletesTheStickerOnlyWhenItEndsAMove) {
  struct Case {
    const char* what;
    float offset;  // from the bin's point, in radii
    bool moveFirst;
    bool deleted;
  };
  const Case cases[] = {{"dropped inside", 0.9f, true, true},
                        {"dropped just outside", 1.05f, true, false},
                        {"a tap inside without a move", 0.5f, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StickerSession s;
    GameObject* st = s.place(0);
    Vec2 bin = s.binPoint();
    Vec2 target = bin + Vec2(c.offset * s.ed->F_DeletingZone, 0);
    if (c.moveFirst) {
      s.drag(s.screenOf(st), target, 6, 10, false);
      EXPECT_TRUE(s.ed->stickerMoving);
      EXPECT_TRUE(s.active("DeleteZone")) << "shown while it moves";
      Color col = s.find("DeleteZone")->getComponent<ui::Image>()->color;
      EXPECT_EQ(col == Color(1, 0, 0, 1), c.offset < 1) << "red while near";
      s.frame({TouchEvent{0, TouchPhase::Ended, target}});
    } else {
      s.frame({TouchEvent{0, TouchPhase::Began, target}});
      s.frame({TouchEvent{0, TouchPhase::Ended, target}});
    }
    s.frame();
    EXPECT_EQ(s.stickers().empty(), c.deleted);
    EXPECT_EQ(bool(s.ed->CurrentSticker), !c.deleted);
    EXPECT_EQ(s.plays("RemoveStickerEmitter"), c.deleted ? 1 : 0);
    EXPECT_FALSE(s.active("DeleteZone"));
  }
}

// The border test: a sticker dragged towards the edge follows while its corners stay
// within the screen grown by 50 x its scale, and a step beyond goes back to its last
// allowed place.
TEST(StickerEditor, TheBorderTestPutsAStickerBackAtItsLastAllowedPlace) {
  StickerSession s;
  GameObject* b = s.place(1);
  Vec2 bm = s.screenOf(b);
  s.frame({TouchEvent{0, TouchPhase::Began, bm}});
  Vec2 f = bm;
  Vec2 last = bm;
  for (int i = 0; i < 12; ++i) {
    f.x -= 60;  // a finger that stays on the sticker while it follows
    s.frame({TouchEvent{0, TouchPhase::Moved, f}});
    Vec2 now = s.screenOf(b);
    if (std::abs(now.x - f.x) > 0.5f) {
      // put back: where the step before left it
      EXPECT_NEAR(now.x, last.x, 0.5f);
      float half = 36 * 5, margin = 50 * 5;
      EXPECT_LT(f.x - half, -margin) << "went back only past the margin";
      return;
    }
    last = now;
  }
  ADD_FAILURE() << "never reached the border";
}

// A sticker whose first drag step leaves the allowed area goes back to where it was
// placed, not to where another sticker last passed the test. (A press beside the
// sticker takes the offset, a step onto it drags it at that offset: on a 4K screen at
// the largest scale that first step can leave the area.)
TEST(StickerEditor, AFirstStepOutGoesBackToTheStickersOwnPlaceNotAnothers) {
  StickerSession s(2160, 3840);
  GameObject* a = s.place(0);
  Vec2 am = s.screenOf(a);
  s.drag(am, am + Vec2(0, 600), 6, 0);
  s.frame();
  GameObject* b = s.place(1);
  Vec2 bm = s.screenOf(b);
  b->transform().setLocalScale(Vec3(s.ed->MaxScale, s.ed->MaxScale, 1));  // as two fingers leave it
  // A press beside it (the offset taken there), then one step onto it: the sticker
  // follows at that offset, its first step out of the area.
  s.frame({TouchEvent{0, TouchPhase::Began, bm + Vec2(1000, 0)}});
  ASSERT_FALSE(s.ed->StickerHover);
  s.frame({TouchEvent{0, TouchPhase::Moved, bm + Vec2(120, 0)}});
  ASSERT_TRUE(s.ed->StickerHover);
  Vec2 at = s.screenOf(b);
  EXPECT_NEAR(at.x, bm.x, 0.5f);
  EXPECT_NEAR(at.y, bm.y, 0.5f);
  EXPECT_NEAR(s.screenOf(a).y, am.y + 600, 0.5f) << "the other sticker stays";
}

// A sticker clamped at the largest scale still takes a press: its transform stays
// invertible (z 1), so it becomes the current sticker again under the finger.
TEST(StickerEditor, AStickerClampedAtTheLargestScaleStillTakesAPress) {
  StickerSession s;
  GameObject* a = s.place(0);
  Vec2 m = s.screenOf(a);
  s.frame({TouchEvent{0, TouchPhase::Began, m + Vec2(100, 0)}});
  s.frame({TouchEvent{1, TouchPhase::Began, m - Vec2(100, 0)}});
  s.frame({TouchEvent{0, TouchPhase::Moved, m + Vec2(700, 0)}});
  s.frame({TouchEvent{0, TouchPhase::Ended, m + Vec2(700, 0)}, TouchEvent{1, TouchPhase::Ended, m - Vec2(100, 0)}});
  s.frame();
  ASSERT_EQ(a->transform().localScale().x, s.ed->MaxScale);
  GameObject* b = s.place(1);
  s.drag(s.screenOf(b), Vec2(540, 1300), 5, 0);
  s.frame();
  ASSERT_EQ(s.ed->CurrentSticker->gameObject(), b);
  s.frame({TouchEvent{0, TouchPhase::Began, Vec2(540, 800)}});
  ASSERT_TRUE(s.ed->CurrentSticker);
  EXPECT_EQ(s.ed->CurrentSticker->gameObject(), a);
}

// Closing the editor clears the stickers (ClearSticker); so does a share (ClearStickers).
TEST(StickerEditor, ClosingTheEditorAndASharingClearTheStickers) {
  for (bool share : {false, true}) {
    SCOPED_TRACE(share ? "share" : "close");
    StickerSession s;
    s.place(0);
    s.place(5);
    ASSERT_EQ(s.stickers().size(), 2u);
    if (share)
      s.hub->Share();
    else
      ASSERT_TRUE(s.click("CancelBtn"));
    s.frames(8);
    EXPECT_TRUE(s.stickers().empty());
    EXPECT_TRUE(s.find("StickerPrefab")) << "the template stays";
  }
}

// With the mouse a drag goes on while the sticker moves even when the pointer has left
// it; on a touch screen it stops following.
TEST(StickerEditor, AMouseDragFollowsOffTheStickerAFingerDoesNot) {
  for (bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "finger");
    StickerSession s;
    s.ed->MouseInput = mouse;
    GameObject* st = s.place(0);
    Vec2 m = s.screenOf(st);
    s.drag(m, m + Vec2(0, 20), 2, 8, false);  // moving by now
    ASSERT_TRUE(s.ed->stickerMoving);
    Vec2 a = s.anchored(st);
    s.frame({TouchEvent{0, TouchPhase::Moved, m + Vec2(0, 420)}});  // past the sticker's edge at once
    s.frame({TouchEvent{0, TouchPhase::Moved, m + Vec2(0, 440)}});
    EXPECT_EQ(s.anchored(st).y - a.y > 300, mouse);
  }
}

// One grab sound when a drag starts moving the sticker, one put sound at its release.
TEST(StickerEditor, ADragSoundsOneGrabAndOnePut) {
  StickerSession s;
  GameObject* st = s.place(0);
  Vec2 m = s.screenOf(st);
  s.drag(m, m + Vec2(0, 200), 10, 10);
  s.frame();
  EXPECT_EQ(s.plays("StickerGrabEmitter"), 1);
  EXPECT_EQ(s.plays("StickerPutEmitter"), 1);
}

// The menu's folder buttons pop in one after another: hidden and small when it opens,
// each shown 0.01 s after the one before and grown to full size by out-back over 0.5 s.
TEST(StickerEditor, TheFolderButtonsPopInOneAfterAnother) {
  StickerSession s;
  ASSERT_TRUE(s.click("StickersBtn"));
  std::vector<GameObject*> folders;
  for (const std::string& f : StickerLibrary::folders()) folders.push_back(s.find("Folder_" + f));
  // each button, then its icon, a frame apart (the 0.01 s wait is shorter than a frame)
  EXPECT_TRUE(folders[0]->activeSelf());
  EXPECT_FALSE(folders[1]->activeSelf());
  EXPECT_EQ(folders[8]->transform().localScale(), Vec3(0.1f));
  s.frames(2);
  EXPECT_TRUE(folders[1]->activeSelf());
  EXPECT_FALSE(folders[2]->activeSelf());
  s.frames(60);
  for (GameObject* f : folders) {
    EXPECT_TRUE(f->activeSelf());
    EXPECT_NEAR(f->transform().localScale().x, 1, 1e-4f);
  }
}

// A folder with more stickers than its window shows scrolls under the finger: the cells
// outside the window hide and take no tap, and the drag places no sticker.
TEST(StickerEditor, AFullerFolderScrollsAndOnlyTheCellsInItsWindowShow) {
  StickerSession s;
  TempDir dir{"mw-sticker-scroll"};
  std::string doodles = dir.path + "/Textures/stickers/Doodles";
  ASSERT_TRUE(files::ensureFolder(doodles));
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(writePng(doodles + "/extra_" + std::to_string(i) + ".png", Image(16, 16, 0xff3366ffu)));
  s.platform.resources = dir.path;
  s.ed->LoadStickersFolder("Doodles", s.find("DoodlesGrid"));
  GameObject* grid = s.find("DoodlesGrid");
  ASSERT_EQ(grid->transform().childCount(), 8 + 8 + 10);
  ASSERT_TRUE(s.click("StickersBtn"));
  s.frames(40);
  ASSERT_TRUE(s.click("Folder_Doodles"));
  s.frames(2);
  auto* scroll = s.find("DoodlesWindow")->getComponent<StickerGridScroll>();
  ASSERT_TRUE(scroll);
  EXPECT_GT(scroll->maxOffset(), 0.f);
  auto shown = [&](int i) {
    GameObject* c = grid->transform().child(i)->gameObject();
    return ui::CanvasGroup::alphaOf(c) > 0 && ui::CanvasGroup::raycastsAllowed(c);
  };
  EXPECT_TRUE(shown(0));
  EXPECT_FALSE(shown(12)) << "the fourth row lies below the window";
  size_t before = s.stickers().size();
  Vec2 c0 = s.screenOf(grid->transform().child(5)->gameObject());
  s.drag(c0, c0 + Vec2(0, 250), 10, 2);
  s.frame();
  EXPECT_NEAR(scroll->Offset, 250, 0.5f);
  EXPECT_FALSE(shown(0)) << "the first row scrolled out";
  EXPECT_TRUE(shown(12));
  EXPECT_EQ(s.stickers().size(), before) << "a scroll is no tap";
  s.drag(c0, c0 + Vec2(0, 5000), 10, 2);
  EXPECT_NEAR(scroll->Offset, scroll->maxOffset(), 0.5f) << "no further than the last row";
}

}  // namespace
}  // namespace mw
