// The play options in the character scene, each driven frame by frame on a 1080x1920
// phone: reduced motion (no tween that swings past its target, tools that fade where
// they rest instead of sliding, the camera cutting to its view) and the store that keeps
// the options.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "game/core/CameraSystem.h"
#include "game/core/ChallengePanel.h"
#include "game/core/DataManager.h"
#include "game/core/PlayOptions.h"
#include "game/face/NewGrimaceSystem.h"
#include "game/settings/GrownUpCheck.h"
#include "tests/support/character_session.h"

namespace mw {
namespace {

bool overshoots(Ease e) {
  switch (e) {
    case Ease::InBack: case Ease::OutBack: case Ease::InOutBack:
    case Ease::InElastic: case Ease::OutElastic: case Ease::InOutElastic:
    case Ease::InBounce: case Ease::OutBounce: case Ease::InOutBounce: return true;
    default: return false;
  }
}

struct PlayOptionsFixture : ::testing::Test {
  std::unique_ptr<CharacterSession> s;

  void SetUp() override {
    DataManager::ResetToDefaults();
    Prefs::instance().deleteAll();
    Random::seed(5);
  }
  void TearDown() override {
    s.reset();
    Prefs::instance().deleteAll();
  }
  void start(std::initializer_list<PlayOption> on) {
    for (PlayOption o : on) Prefs::instance().setInt(PlayOptions::key(o), 1);
    s = std::make_unique<CharacterSession>("Tobrik");
  }
  GameObject* find(const char* name) { return s->w->findIncludingInactive(name); }
  void click(const char* name) {
    if (GameObject* g = find(name)) s->w->sys<ui::UiSystem>().click(g);
  }
};

// Everything that bounced in the workshops, played once: the tools' slides in and out of
// every workshop, a random grimace and a reset of the face springing it, a bottle's
// bubbles popping up, the challenge's pictures and score popping in. With reduced motion
// no tween of any of them swings past its target; without it, they do (so the run does
// reach them).
TEST_F(PlayOptionsFixture, ReducedMotionMakesNoElasticOrBackTween) {
  for (bool calm : {false, true}) {
    SCOPED_TRACE(calm ? "reduced motion" : "full motion");
    if (calm) start({PlayOption::ReducedMotion});
    else start({});
    int overshooting = 0, made = 0;
    std::string which;
    auto watch = [&](int n) {
      for (int i = 0; i < n; ++i) {
        s->frame();
        s->w->sys<TweenSystem>().forEach([&](const Tween& t) {
          ++made;
          if (overshoots(t.easing().kind)) {
            ++overshooting;
            if (which.empty()) which = std::string(easeName(t.easing().kind)) + " tagged '" + t.tag() + "'";
          }
        });
      }
    };
    watch(30);
    s->nav->GoToWorkShop(1);
    watch(40);
    s->hub->SetRandomPose();
    watch(40);
    s->hub->Reset();
    watch(40);
    if (auto* c = find("Grimace_Challenge") ? find("Grimace_Challenge")->getComponent<ui::Button>() : nullptr) {
      find("Grimace_Challenge")->setActive(true);
      c->onClick.invoke();
    }
    watch(240);
    s->nav->GoToWorkShop(2);
    watch(40);
    if (GameObject* b = find("Bottle_blond")) b->getComponent<ui::Button>()->onClick.invoke();
    watch(60);
    s->nav->GoToWorkShop(3);
    watch(60);
    EXPECT_GT(made, 0);
    if (calm) EXPECT_EQ(overshooting, 0) << "first: " << which;
    else EXPECT_GT(overshooting, 0);
    s.reset();
    Prefs::instance().deleteAll();
  }
}

// Under reduced motion a tool never leaves its resting place while it shows: it fades in
// there when its workshop opens (its group's alpha rising) and fades out there.
TEST_F(PlayOptionsFixture, ReducedMotionFadesTheToolsWhereTheyRest) {
  start({PlayOption::ReducedMotion});
  s->frames(60);
  struct Tool { const char* name; const char* origin; int workshop; };
  const Tool tools[] = {{"Grimace_Help", "OriginCoordHelp", 1},
                        {"Grimace_Random", "OriginCoordRand", 1},
                        {"Hair_Shower", "OriginCoordShower", 2},
                        {"Pose_Table", "OriginCoordPoseT", 3}};
  for (const Tool& t : tools) {
    SCOPED_TRACE(t.name);
    GameObject* g = find(t.name);
    ASSERT_NE(g, nullptr);
    auto* rt = g->getComponent<ui::RectTransform>();
    s->goTo((t.workshop + 1) % 4);
    s->frames(60);
    Json o = describeOf(*s->nav).fieldsJson()[t.origin];
    const Vec2 origin(o[0].get<float>(), o[1].get<float>());
    s->nav->GoToWorkShop(t.workshop);
    float lastAlpha = -1;
    bool rose = false;
    for (int i = 0; i < 40; ++i) {
      s->frame();
      if (!g->activeInHierarchy()) continue;
      EXPECT_NEAR(glm::length(rt->anchoredPosition() - origin), 0, 1e-3f);
      float a = ui::CanvasGroup::alphaOf(g);
      rose = rose || (lastAlpha >= 0 && a > lastAlpha);
      lastAlpha = a;
    }
    EXPECT_TRUE(rose);
    EXPECT_TRUE(g->activeInHierarchy());
    EXPECT_FLOAT_EQ(ui::CanvasGroup::alphaOf(g), 1);
  }
}

// The camera does not glide: the first frame of a move puts it on its view, and the
// soft veil fades over the cut.
TEST_F(PlayOptionsFixture, ReducedMotionCutsTheCameraToItsViewBehindAFade) {
  start({PlayOption::ReducedMotion});
  CameraSystem* rig = s->hub->CameraSystemManager.get();
  ASSERT_NE(rig, nullptr);
  Vec3 cam = rig->MainCamera->transform().position();
  EXPECT_LE(glm::length(cam - rig->end_point->transform().position()), CameraSystem::kArrived);
  s->frames(30);
  rig->way = "go start";
  s->frame();
  cam = rig->MainCamera->transform().position();
  EXPECT_LE(glm::length(cam - rig->start_point->transform().position()), CameraSystem::kArrived);
  GameObject* veil = find("CalmVeil");
  ASSERT_NE(veil, nullptr);
  EXPECT_TRUE(veil->activeInHierarchy());
  s->frames(30);
  EXPECT_FALSE(veil->activeInHierarchy());
  EXPECT_EQ(rig->way, "none");
}

// The options live in the key-value store, one key each; the options page's switches
// show them when it opens and keep a change at once, tween calm included.
TEST_F(PlayOptionsFixture, TheOptionsPageKeepsEachOptionInTheStore) {
  start({PlayOption::LeftHanded});
  GameObject* page = find("PlayOptionsPanel");
  ASSERT_NE(page, nullptr);
  page->setActive(true);
  s->frame();
  for (PlayOption o : {PlayOption::ReducedMotion, PlayOption::LeftHanded, PlayOption::OneFingerMouth}) {
    SCOPED_TRACE(PlayOptions::key(o));
    GameObject* box = find((std::string(PlayOptions::key(o)) + "Toggle").c_str());
    ASSERT_NE(box, nullptr);
    auto* t = box->getComponent<ui::Toggle>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->isOn(), o == PlayOption::LeftHanded);
    s->w->sys<ui::UiSystem>().click(box);
    s->frame();
    EXPECT_EQ(PlayOptions::on(o), o != PlayOption::LeftHanded);
    EXPECT_EQ(Prefs::instance().getInt(PlayOptions::key(o), -1), o != PlayOption::LeftHanded ? 1 : 0);
  }
  EXPECT_TRUE(s->w->sys<TweenSystem>().calm());
}

// Left-handed: every tool of the side columns and both cords stand where their mirror
// image across the screen's middle stood, in each workshop, whether the option was on
// when the scene was built or switched on while it plays; a tool sliding away goes to
// its own side, and comes back to its mirrored place.
TEST_F(PlayOptionsFixture, LeftHandedMirrorsTheTools) {
  struct Tool { const char* name; int workshop; };
  const Tool tools[] = {{"Makeup_Lamp", 0},      {"Makeup_EraseAll", 0}, {"Makeup_Erase", 0},
                        {"Makeup_Brush", 0},     {"Grimace_EraseAll", 1}, {"Grimace_Help", 1},
                        {"Grimace_Random", 1},   {"Grimace_OneFinger", 1}, {"Hair_Shower", 2},
                        {"Pose_Background", 3}};
  auto centres = [&] {
    std::vector<Vec2> out;
    for (const Tool& t : tools) {
      s->goTo(t.workshop);
      s->frames(60);
      std::optional<Vec2> p = s->w->sys<ui::UiSystem>().screenPointOf(find(t.name));
      out.push_back(p ? *p : Vec2(-1));
    }
    return out;
  };
  start({});
  const std::vector<Vec2> right = centres();
  const float W = float(s->w->screenWidth());
  s.reset();
  start({PlayOption::LeftHanded});
  const std::vector<Vec2> left = centres();
  // and switched while the scene plays: back to right-handed, then left again
  PlayOptions::set(*s->w, PlayOption::LeftHanded, false);
  s->frame();
  const std::vector<Vec2> back = centres();
  PlayOptions::set(*s->w, PlayOption::LeftHanded, true);
  s->frame();
  const std::vector<Vec2> again = centres();
  for (size_t i = 0; i < std::size(tools); ++i) {
    SCOPED_TRACE(tools[i].name);
    EXPECT_GT(std::fabs(right[i].x - W / 2), 50.f) << "a side tool";
    EXPECT_NEAR(left[i].x, W - right[i].x, 1.f);
    EXPECT_NEAR(left[i].y, right[i].y, 1.f);
    EXPECT_NEAR(back[i].x, right[i].x, 1.f);
    EXPECT_NEAR(again[i].x, left[i].x, 1.f);
  }
  // the sponge (left-handed: on the right) slides out to the right when makeup closes
  s->goTo(0);
  s->frames(60);
  s->goTo(1);
  s->frames(90);
  GameObject* sponge = find("Makeup_Erase");
  EXPECT_FALSE(sponge->activeSelf());
  EXPECT_GT(sponge->getComponent<ui::RectTransform>()->anchoredPosition().x, 0.f);
}

// The one-finger mouth: a finger alone drawn sideways away from the mouth's middle widens
// the smile, one moved up raises the zigzag, as two fingers would; the corners and the
// grin stay where they were. Without the option the same drags pull one corner.
TEST_F(PlayOptionsFixture, TheOneFingerMouthMakesASmileOrAZigzagWithOneFinger) {
  struct Case {
    const char* what;
    bool option;
    Vec2 start, by;  // from the mouth's middle, px
    bool smile, zigzag, corner;
  };
  const Case cases[] = {
      {"sideways, right of the middle", true, Vec2(60, 0), Vec2(150, 0), true, false, false},
      {"sideways, left of the middle", true, Vec2(-60, 0), Vec2(-150, 0), true, false, false},
      {"right on the middle", true, Vec2(0, 0), Vec2(150, 0), true, false, false},
      {"up", true, Vec2(40, 0), Vec2(0, 120), false, true, false},
      {"sideways without the option", false, Vec2(60, 0), Vec2(150, 0), false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.option) start({PlayOption::OneFingerMouth});
    else start({});
    s->goTo(1);
    NewGrimaceSystem* mouth = s->hub->Sc_NewGrimaceSystem.get();
    ASSERT_NE(mouth, nullptr);
    GameManagerScript& h = *s->hub;
    auto pos = [](const ObjRef& r) { return r->transform().localPosition(); };
    const Vec3 smile0 = pos(h.SmileController_base), zig0 = pos(h.ZigzagController_base);
    const Vec3 mouth0 = pos(h.MouthController_base), grin0 = pos(h.GrinController_base);
    Vec2 at = s->screenOf(mouth->Trs_Collider->transform().position()) + c.start;
    s->touch(TouchPhase::Began, at);
    for (int i = 1; i <= 6; ++i) s->touch(TouchPhase::Moved, at + c.by * (float(i) / 6));
    s->touch(TouchPhase::Ended, at + c.by);
    s->frame();
    const Vec3 smile = pos(h.SmileController_base), zig = pos(h.ZigzagController_base);
    const Vec3 m = pos(h.MouthController_base), grin = pos(h.GrinController_base);
    if (c.smile) EXPECT_GT(smile.x - smile0.x, 0.05f);
    else EXPECT_NEAR(smile.x, smile0.x, 1e-4f);
    if (c.zigzag) EXPECT_GT(zig.y - zig0.y, 0.05f);
    else EXPECT_NEAR(zig.y, zig0.y, 1e-4f);
    bool cornerMoved = glm::length(m - mouth0) > 1e-3f || glm::length(grin - grin0) > 1e-3f;
    EXPECT_EQ(cornerMoved, c.corner);
    s.reset();
    Prefs::instance().deleteAll();
  }
}

// The grimace workshop's one-finger switch shows with the workshop only, shows the
// store's value, and keeps a change in the store.
TEST_F(PlayOptionsFixture, TheGrimaceSwitchKeepsTheOneFingerMouth) {
  start({});
  GameObject* one = find("Grimace_OneFinger");
  ASSERT_NE(one, nullptr);
  EXPECT_FALSE(one->activeInHierarchy());
  s->goTo(1);
  ASSERT_TRUE(one->activeInHierarchy());
  EXPECT_FALSE(one->getComponent<ui::Toggle>()->isOn());
  s->w->sys<ui::UiSystem>().click(one);
  s->frame();
  EXPECT_TRUE(PlayOptions::oneFingerMouth());
  s->goTo(2);
  EXPECT_FALSE(one->activeInHierarchy());
}

// Sharing leaves the device: the share button only asks the grown-up check, and the
// photo goes to the share sheet only once the answer is right.
TEST_F(PlayOptionsFixture, TheShareButtonSharesOnlyPastTheGrownUpCheck) {
  start({});
  GameObject* share = find("ShareBtn");
  GrownUpCheck* check = GrownUpCheck::find(*s->w);
  ASSERT_NE(share, nullptr);
  ASSERT_NE(check, nullptr);
  auto press = [&] { share->getComponent<ui::Button>()->onClick.invoke(); };
  press();
  s->frame();
  EXPECT_TRUE(check->B_Asking);
  EXPECT_FALSE(s->hub->ShareOn);
  check->Answer("fail");
  s->frames(5);
  EXPECT_FALSE(s->hub->ShareOn);
  check->Cancel();
  press();
  check->Cancel();
  s->frames(5);
  EXPECT_FALSE(s->hub->ShareOn);
  press();
  check->Answer("pass");
  EXPECT_TRUE(s->hub->ShareOn);
}

}  // namespace
}  // namespace mw
