// Makeup brushes on the real character scene: the brush table, start-up, the sponge and
// back, the pots, a workshop visit parking the brush, the stroke across press, move and
// release, the stamps of a fast finger, and the four ways a stroke or a brush used to go
// wrong (a stamp in the wrong surface, a lost parked brush, a brush given back in another
// workshop, a painting sound that never stopped). Pixels are checked in
// test_makeup_pixels.cpp.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/paint_surface.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/core/DataManager.h"
#include "game/makeup_hair/ChooseBrush.h"
#include "game/makeup_hair/Curver.h"
#include "game/makeup_hair/TexturePainter.h"
#include "game/sound/SoundManager.h"
#include "tests/support/character_session.h"

namespace mw {
namespace {

constexpr int kFps = 60;

struct Makeup : ::testing::Test {
  std::unique_ptr<CharacterSession> s;
  TexturePainter* painter = nullptr;
  ChooseBrush* brush = nullptr;
  PaintSurface* head = nullptr;

  void SetUp() override {
    DataManager::FxOn = true;
    s = std::make_unique<CharacterSession>("Tobrik");
    painter = s->hub->PainterManager.get();
    ASSERT_NE(painter, nullptr);
    brush = s->hub->BrushManager ? s->hub->BrushManager->getComponent<ChooseBrush>() : nullptr;
    ASSERT_NE(brush, nullptr);
    GameObject* h = s->w->findIncludingInactive("HeadMesh");
    head = h ? h->getComponent<PaintSurface>() : nullptr;
    ASSERT_NE(head, nullptr);
  }
  void TearDown() override {
    s.reset();
    DataManager::FxOn = false;
  }
  // Past the silent start-up brush (0.5 s).
  void settle() { s->frames(kFps); }

  int plays(const std::string& event) const {
    int n = 0;
    for (const SoundCall& c : s->w->sys<AudioSystem>().calls()) n += c.op == "play" && c.event == event;
    return n;
  }
  int calls(const std::string& emitterEnd, const std::string& op) const {
    int n = 0;
    for (const SoundCall& c : s->w->sys<AudioSystem>().calls())
      n += c.op == op && c.emitter.size() >= emitterEnd.size() &&
           c.emitter.compare(c.emitter.size() - emitterEnd.size(), emitterEnd.size(), emitterEnd) == 0;
    return n;
  }
  float lastParameter(const std::string& name) const {
    float v = NAN;
    for (const SoundCall& c : s->w->sys<AudioSystem>().calls())
      if (c.op == "setParameter" && c.parameter == name) v = c.value;
    return v;
  }
  int brushSounds() const {
    return plays("makeup/brush_small") + plays("makeup/brush_medium") + plays("makeup/brush_big");
  }
  // A screen point whose ray meets the painted head.
  bool overHead(Vec2 p) const {
    RaycastHit hit;
    Camera* cam = Camera::main(*s->w);
    return cam && s->w->sys<PhysicsSystem>().raycast(cam->screenPointToRay(Vec3(p, 0)), hit, INFINITY, painter->PaintLayer) &&
           hit.object == head->gameObject();
  }
  // The left cheek, where the face is broad and flat.
  Vec2 cheek() const { return s->screenOf(s->w->findIncludingInactive("HeadMesh")->transform().position()) + Vec2(-140, -120); }
  std::vector<uint8_t> paint() const { return head->paintTexture()->pixels().rgba; }
};

TEST_F(Makeup, TheBrushTableSetsSpacingScaleEffectTriggerAndSound) {
  settle();
  struct Row { const char* name; float spacing, scale; const char* trigger; const char* sound; float size; ObjRef ChooseBrush::*fx; };
  const Row rows[] = {{"small", 20, 0.01f, "SmallBrush", "makeup/brush_small", 1, &ChooseBrush::Effect_SmallBrush},
                      {"big", 40, 0.03f, "BigBrush", "makeup/brush_big", 3, &ChooseBrush::Effect_BigBrush},
                      {"mid", 30, 0.02f, "MiddleBrush", "makeup/brush_medium", 2, &ChooseBrush::Effect_MidBrush}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    int before = plays(r.sound);
    brush->Effect_BrushPaintExplosion->stop(true);
    brush->SetBrush(r.name);
    EXPECT_EQ(brush->ActualBrush, r.name);
    EXPECT_EQ(painter->F_DistancePoints, r.spacing);
    EXPECT_FLOAT_EQ(painter->brushScale, r.scale);
    EXPECT_EQ(plays(r.sound), before + 1);
    EXPECT_FLOAT_EQ(lastParameter("BrushSize"), r.size);
    EXPECT_GT(brush->Effect_BrushPaintExplosion->particleCount(), 0) << "the burst";
    for (ObjRef ChooseBrush::*fx : {&ChooseBrush::Effect_SmallBrush, &ChooseBrush::Effect_MidBrush, &ChooseBrush::Effect_BigBrush})
      EXPECT_EQ((brush->*fx)->activeSelf(), fx == r.fx);
    EXPECT_EQ(brush->PaintingSound->Event, "makeup/paint");
    s->frame();
    EXPECT_EQ(brush->Animator_Brushes->currentStateName(), r.trigger);
  }
  // the same brush again: no burst, no trigger, no sound
  int sounds = brushSounds();
  brush->Effect_BrushPaintExplosion->stop(true);
  brush->Animator_Brushes->Play("Rest");
  brush->SetBrush("mid");
  s->frame();
  EXPECT_EQ(brushSounds(), sounds);
  EXPECT_EQ(brush->Effect_BrushPaintExplosion->particleCount(), 0);
  EXPECT_EQ(brush->Animator_Brushes->currentStateName(), "Rest");
  // a name outside the table is kept, and nothing else changes
  brush->SetBrush("huge");
  EXPECT_EQ(brush->ActualBrush, "huge");
  EXPECT_EQ(painter->F_DistancePoints, 30);
  EXPECT_FLOAT_EQ(painter->brushScale, 0.02f);
  EXPECT_TRUE(brush->Effect_MidBrush->activeSelf());
  EXPECT_EQ(brushSounds(), sounds);
}

TEST_F(Makeup, StartUpHoldsNoBrushThenTheMiddleOneSilentlyWithRedAndTheRedPotOpen) {
  // the session has run one frame; 0.3 s in
  s->frames(kFps * 3 / 10 - 1);
  EXPECT_EQ(brush->ActualBrush, "NoBrush");
  EXPECT_EQ(brush->BrushWhenSwipe, "mid");
  EXPECT_TRUE(brush->initialising());
  EXPECT_EQ(brush->PreviousColor, brush->Red);
  EXPECT_EQ(painter->brushColor, brush->Red);
  EXPECT_EQ(brush->Effect_Material->color(), brush->Red);
  ASSERT_TRUE(brush->LastAnimator);
  EXPECT_EQ(brush->LastAnimator->gameObject()->name(), "Pot_Red");
  s->frames(kFps * 3 / 10);  // 0.6 s
  EXPECT_EQ(brush->ActualBrush, "mid");
  EXPECT_FALSE(brush->initialising());
  EXPECT_EQ(painter->F_DistancePoints, 30);
  EXPECT_EQ(brushSounds(), 0);
  EXPECT_EQ(int(brush->canvases().size()), 1);
  // from now on a brush change is heard
  brush->SetBrush("big");
  EXPECT_EQ(plays("makeup/brush_big"), 1);
}

TEST_F(Makeup, TheSpongeWipesAndAColourGivesBackTheBrushHeldBefore) {
  settle();
  brush->SetBrush("small");
  s->frame();
  brush->SetEraser();
  EXPECT_TRUE(brush->SpongeEnabled);
  EXPECT_EQ(brush->ActualBrush, "NoBrush");
  EXPECT_EQ(brush->BrushWhenSwipe, "small");
  EXPECT_EQ(head->material()->getInt("_isEraser"), 1);
  EXPECT_EQ(painter->F_DistancePoints, 40);
  EXPECT_FLOAT_EQ(painter->brushScale, 0.01f) << "the print keeps the last brush's size";
  EXPECT_TRUE(brush->Effect_Sponge->activeSelf());
  EXPECT_FALSE(brush->Effect_SmallBrush->activeSelf());
  EXPECT_EQ(brush->PaintingSound->Event, "makeup/erase");
  EXPECT_EQ(plays("makeup/sponge_splash"), 1);
  EXPECT_EQ(plays("makeup/sponge"), 1);
  EXPECT_FLOAT_EQ(lastParameter("StateSponge"), 1);
  s->frame();
  EXPECT_EQ(brush->Animator_Sponge->currentStateName(), "Use");
  EXPECT_EQ(brush->Animator_Brushes->currentStateName(), "Rest");

  brush->SetBlueColor();
  EXPECT_FALSE(brush->SpongeEnabled);
  EXPECT_EQ(brush->ActualBrush, "small");
  EXPECT_EQ(head->material()->getInt("_isEraser"), 0);
  EXPECT_EQ(painter->brushColor, brush->Blue);
  EXPECT_EQ(painter->F_DistancePoints, 20);
  EXPECT_FALSE(brush->Effect_Sponge->activeSelf());
  EXPECT_FLOAT_EQ(lastParameter("StateSponge"), 0);
  s->frame();
  EXPECT_EQ(brush->Animator_Sponge->currentStateName(), "Rest");

  // the sponge taken before any brush was in hand: a colour gives the middle one
  brush->BrushWhenSwipe = "NoBrush";
  brush->ActualBrush = "NoBrush";
  brush->SetEraser();
  brush->SetRedColor();
  EXPECT_EQ(brush->ActualBrush, "mid");
}

// Without the guard the second tap parks "NoBrush" over the parked brush, and the colour
// that follows hands back the middle brush instead of the big one.
TEST_F(Makeup, TappingTheSpongeTwiceKeepsTheParkedBrush) {
  settle();
  brush->SetBrush("big");
  brush->SetEraser();
  brush->SetEraser();
  EXPECT_EQ(brush->BrushWhenSwipe, "big");
  EXPECT_EQ(plays("makeup/sponge"), 1) << "the sponge sound starts once";
  EXPECT_EQ(plays("makeup/sponge_splash"), 2);
  brush->SetGreenColor();
  EXPECT_EQ(brush->ActualBrush, "big");
}

TEST_F(Makeup, PotsOpenOneAtATimeAndTheSplashReplays) {
  settle();
  Animator* red = brush->LastAnimator.get();
  ASSERT_NE(red, nullptr);
  Animator* blue = s->w->findIncludingInactive("Pot_Blue")->getComponent<Animator>();
  s->frames(30);
  EXPECT_EQ(red->currentStateName(), "iddleOpen");
  ParticleSystem* splash = brush->Effect_PaintExplosion->getComponent<ParticleSystem>();
  splash->clear();
  brush->OpenPot(blue);
  EXPECT_EQ(brush->LastAnimator.get(), blue);
  EXPECT_GT(splash->particleCount(), 0);
  Vec3 c[4];
  blue->getComponent<ui::RectTransform>()->worldCorners(c);
  Vec3 mouth = (c[1] + c[2]) * 0.5f;  // the middle of the pot's top edge
  EXPECT_NEAR(glm::length(brush->Effect_PaintExplosion->transform().position() - mouth), 0, 1e-3f);
  s->frames(30);
  EXPECT_EQ(red->currentStateName(), "iddleClose");
  EXPECT_EQ(blue->currentStateName(), "iddleOpen");
  // the same pot again: no close, no open, the splash again
  splash->clear();
  brush->OpenPot(blue);
  s->frame();
  EXPECT_EQ(blue->currentStateName(), "iddleOpen");
  EXPECT_GT(splash->particleCount(), 0);
  // a pot's own button: open, its sound, its colour
  s->w->findIncludingInactive("Pot_Yellow")->getComponent<ui::Button>()->onClick.invoke();
  EXPECT_EQ(brush->LastAnimator->gameObject()->name(), "Pot_Yellow");
  EXPECT_EQ(painter->brushColor, brush->Yellow);
  EXPECT_EQ(plays("makeup/pot"), 1);
}

TEST_F(Makeup, AWorkshopVisitParksTheBrushAndGivesItBackHalfASecondAfterReturning) {
  settle();
  brush->SetBrush("small");
  int sounds = brushSounds();
  s->goTo(1);
  EXPECT_EQ(brush->ActualBrush, "NoBrush");
  EXPECT_EQ(brush->BrushWhenSwipe, "small");
  EXPECT_FALSE(painter->enabled());
  s->nav->GoToWorkShop(0);
  EXPECT_TRUE(painter->enabled());
  s->frames(kFps * 4 / 10);
  EXPECT_EQ(brush->ActualBrush, "NoBrush");
  s->frames(kFps * 2 / 10);
  EXPECT_EQ(brush->ActualBrush, "small");
  EXPECT_EQ(brushSounds(), sounds + 1) << "given back with its sound";

  // with the sponge in hand: the sponge stays, the brush behind it too
  brush->SetEraser();
  s->goTo(2);
  EXPECT_EQ(brush->BrushWhenSwipe, "small");
  s->goTo(0);
  EXPECT_TRUE(brush->SpongeEnabled);
  EXPECT_EQ(brush->ActualBrush, "NoBrush");
  brush->SetPinkColor();
  EXPECT_EQ(brush->ActualBrush, "small");
}

// Without the workshop check the routine woke in the grimace workshop, played the brush
// sound and the burst there and put a brush in hand with the makeup workshop closed.
TEST_F(Makeup, LeavingWithinHalfASecondOfEnteringGivesNothingBackElsewhere) {
  settle();
  brush->SetBrush("big");
  s->goTo(1);
  int sounds = brushSounds();
  s->nav->GoToWorkShop(0);
  s->frames(kFps / 5);
  s->nav->GoToWorkShop(1);
  brush->Effect_BrushPaintExplosion->stop(true);
  s->frames(kFps);
  EXPECT_EQ(brush->ActualBrush, "NoBrush");
  EXPECT_EQ(brush->BrushWhenSwipe, "big");
  EXPECT_EQ(brushSounds(), sounds);
  EXPECT_EQ(brush->Effect_BrushPaintExplosion->particleCount(), 0);
  EXPECT_FALSE(brush->initialising());
  s->goTo(0);
  EXPECT_EQ(brush->ActualBrush, "big");
}

// The start-up's silent half second ends even when it ends in another workshop: the
// brush given back on the next return is heard.
TEST_F(Makeup, LeavingBeforeTheStartUpBrushStillEndsTheSilence) {
  s->frames(kFps / 5);
  s->nav->GoToWorkShop(1);
  s->frames(kFps);
  EXPECT_EQ(brush->ActualBrush, "NoBrush");
  EXPECT_FALSE(brush->initialising());
  s->goTo(0);
  EXPECT_EQ(brush->ActualBrush, "mid");
  EXPECT_EQ(plays("makeup/brush_medium"), 1);
}

TEST_F(Makeup, AStrokeStartsOnItsSecondFrameAndEndsWhenTheFingerLifts) {
  settle();
  Vec2 p = cheek();
  ASSERT_TRUE(overHead(p));
  int starts = 0, stops = 0;
  painter->StartPainting.add([&] { ++starts; });
  painter->StopPainting.add([&] { ++stops; });
  s->touch(TouchPhase::Began, p);
  EXPECT_EQ(painter->lastPoint, Vec3(p, 0));
  EXPECT_FALSE(painter->PaintingStart);
  EXPECT_EQ(painter->stampsThisFrame(), 1);
  EXPECT_EQ(plays("makeup/paint"), 0);
  s->touch(TouchPhase::Moved, p + Vec2(10, 0));
  EXPECT_TRUE(painter->PaintingStart);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(plays("makeup/paint"), 1);
  EXPECT_EQ(painter->stampsThisFrame(), 1);
  s->touch(TouchPhase::Stationary, p + Vec2(10, 0));
  EXPECT_EQ(starts, 1);
  s->touch(TouchPhase::Ended, p + Vec2(10, 0));
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(painter->PaintingStart);
  EXPECT_EQ(painter->lastPoint, Vec3(0));
  EXPECT_EQ(calls("PaintingSound", "stop"), 1);

  // a press off the face is a swipe: nothing is painted while it is tracked
  int before = head->stampCount();
  Vec2 below(p.x, 40);
  ASSERT_FALSE(overHead(below));
  s->touch(TouchPhase::Began, below);
  EXPECT_TRUE(painter->B_CanPaint);
  for (int i = 1; i <= 20; ++i) s->touch(TouchPhase::Moved, below + Vec2(0, float(i) * (p.y - below.y) / 20));
  EXPECT_EQ(head->stampCount(), before);
  EXPECT_EQ(painter->lastPoint, Vec3(0));
  s->touch(TouchPhase::Ended, p);
  EXPECT_FALSE(painter->B_CanPaint);
}

TEST_F(Makeup, AFastFingerIsFilledWithEvenlySpacedStampsAsTheCurveRuleGives) {
  settle();
  brush->SetBrush("small");
  Vec2 p = cheek();
  struct Case { float jump; int stamps; };
  for (Case c : {Case{20, 1}, Case{50, 4}, Case{70, 8}, Case{30, 4}}) {
    SCOPED_TRACE(c.jump);
    Vec2 q = p + Vec2(c.jump, 0);
    ASSERT_TRUE(overHead(q));
    s->touch(TouchPhase::Began, p);
    int before = head->stampCount();
    s->touch(TouchPhase::Moved, q);
    EXPECT_EQ(head->stampCount() - before, c.stamps);
    EXPECT_EQ(painter->stampsThisFrame(), c.stamps);
    const std::vector<Vec3>& pts = painter->intermediatePoints();
    if (c.stamps == 1) {
      EXPECT_TRUE(pts.empty());
    } else {
      ASSERT_EQ(int(pts.size()), c.stamps);
      for (int i = 0; i < c.stamps; ++i) {
        float x = p.x + c.jump * float(i) / float(c.stamps - 1);
        EXPECT_NEAR(pts[size_t(i)].x, x, 1e-3f);
        EXPECT_NEAR(pts[size_t(i)].y, p.y, 1e-3f);
      }
    }
    s->touch(TouchPhase::Ended, q);
  }
}

TEST(Curver, RoundsHalvesToEvenAndSpreadsPointsOverTheCurve) {
  std::vector<Vec3> seg = {Vec3(0), Vec3(10, 0, 0)};
  struct Case { float smooth; size_t points; };
  for (Case c : {Case{0.2f, 2}, Case{1.49f, 2}, Case{1.5f, 4}, Case{2.5f, 4}, Case{2.51f, 6}, Case{3.5f, 8},
                 Case{4.5f, 8}, Case{NAN, 2}}) {
    SCOPED_TRACE(c.smooth);
    auto out = Curver::MakeSmoothCurve(seg, c.smooth);
    ASSERT_EQ(out.size(), c.points);
    EXPECT_EQ(out.front(), seg.front());
    EXPECT_NEAR(out.back().x, 10, 1e-5f);
  }
  // one point: t = 0 only
  auto one = Curver::MakeSmoothCurve({Vec3(3, 4, 0)}, 1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], Vec3(3, 4, 0));
  // three control points: a Bézier curve, not the polyline
  auto bez = Curver::MakeSmoothCurve({Vec3(0), Vec3(5, 10, 0), Vec3(10, 0, 0)}, 1);
  ASSERT_EQ(bez.size(), 3u);
  EXPECT_NEAR(bez[1].x, 5, 1e-5f);
  EXPECT_NEAR(bez[1].y, 5, 1e-5f);
}

// Without the stop on disable a second finger tapping an arrow mid-stroke left the
// painting sound running for good.
TEST_F(Makeup, APainterSwitchedOffMidStrokeEndsTheStroke) {
  settle();
  Vec2 p = cheek();
  int stops = 0;
  painter->StopPainting.add([&] { ++stops; });
  s->touch(TouchPhase::Began, p);
  s->touch(TouchPhase::Moved, p + Vec2(8, 0));
  ASSERT_TRUE(painter->PaintingStart);
  s->nav->GoToWorkShop(1);  // the arrow
  EXPECT_FALSE(painter->enabled());
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(painter->PaintingStart);
  EXPECT_EQ(painter->lastPoint, Vec3(0));
  EXPECT_EQ(calls("PaintingSound", "stop"), 1);
}

TEST_F(Makeup, AStrokeOverTheNosePaintsNothingBehindIt) {
  settle();
  Vec2 tip = s->screenOf(s->w->findIncludingInactive("Nose")->transform().position());
  std::vector<uint8_t> clean = paint();
  s->touch(TouchPhase::Began, tip);
  s->touch(TouchPhase::Moved, tip + Vec2(4, 0));
  s->touch(TouchPhase::Ended, tip + Vec2(4, 0));
  EXPECT_EQ(head->stampCount(), 0);
  EXPECT_TRUE(paint() == clean) << "the cheek behind the nose was painted";
}

TEST_F(Makeup, CleanPaintRestoresTheUnpaintedPicture) {
  settle();
  std::vector<uint8_t> clean = paint();
  EXPECT_EQ(clean, head->unpaintedTexture()->pixels().rgba);
  Vec2 p = cheek();
  s->touch(TouchPhase::Began, p);
  s->touch(TouchPhase::Moved, p + Vec2(60, 0));
  s->touch(TouchPhase::Ended, p + Vec2(60, 0));
  EXPECT_NE(paint(), clean);
  painter->CleanPaint();
  EXPECT_EQ(paint(), clean);
  EXPECT_EQ(head->paintBytes(), size_t(512) * 512 * 4);
}

}  // namespace
}  // namespace mw
