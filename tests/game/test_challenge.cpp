// The face-matching challenge on the real character scene: the score of a face against
// its target (distances in slot order, the per-controller score, the rounding, the two
// texts), the 3 s of preparation (the interface hidden, the target photographed at
// 2.5 s, the face back at rest at 3 s), face tracking keeping the old target, a second
// start while one is prepared, the previous target picture let go, the cord's grimace
// leaving the target alone, and the challenge's controls in the grimace workshop. The
// picture itself is checked on GL (skipped without a GL ES 3.0 context).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/rgb_picture.h"
#include "game/core/ChallengePanel.h"
#include "game/core/DataManager.h"
#include "game/core/GameManagerScript.h"
#include "game/face/NewGrimaceSystem.h"
#include "tests/support/character_session.h"
#include "tests/support/gl_context.h"

namespace mw {
namespace {

// The fourteen controllers in snapshot order, and where each sits in the score's slots.
constexpr int kSlotOf[14] = {0, 3, 4, 5, 6, 7, 1, 8, 9, 2, 10, 11, 12, 13};

struct Challenge : CharacterSession {
  std::vector<GameObject*> rig;
  explicit Challenge(bool render = false, bool gl = false) : CharacterSession(fresh(), render, gl) {
    rig = hub->faceRig();
    frames(40);
  }
  static std::string fresh() {
    DataManager::ResetToDefaults();
    Prefs::instance().deleteAll();
    Random::seed(7);
    return "Tobrik";
  }
  std::string text(const char* name) const {
    GameObject* g = w->findIncludingInactive(name);
    ui::Text* t = g ? g->getComponent<ui::Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  ui::Image* model() const { return hub->Model ? hub->Model->getComponent<ui::Image>() : nullptr; }
  std::shared_ptr<Texture> target() const {
    ui::Image* m = model();
    return m && m->sprite() ? m->sprite()->texture : nullptr;
  }
  bool active(const char* name) const {
    GameObject* g = w->findIncludingInactive(name);
    return g && g->activeInHierarchy();
  }
  void click(const char* name) {
    GameObject* g = w->findIncludingInactive(name);
    ASSERT_TRUE(g) << name;
    g->getComponent<ui::Button>()->onClick.invoke();
  }
  // Every controller moved from its target by the same offset; the score read at once.
  void putAtTargets(Vec3 offset) {
    std::vector<Vec3> t = hub->challengeTargets();
    for (size_t i = 0; i < rig.size(); ++i) rig[i]->transform().setLocalPosition(t[i] + offset);
  }
  // A challenge from start to its end, 3.2 s later.
  void playChallenge() {
    hub->NewChallenge();
    frames(192);
  }
  bool uiShown() const { return hub->UI && hub->UI->activeSelf(); }
};

void expectNear(Vec3 a, Vec3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(ChallengeScore, EveryControllerTheSameDistanceFromItsTargetGivesTheTableScore) {
  Challenge s;
  s.goTo(1);
  s.playChallenge();
  struct Case { float d; const char* percent; const char* gems; };
  // (the band's ends, 0.12 and 0.4, are in the table of slot scores below: a random
  // target plus an offset is not exactly that offset away in floats)
  for (Case c : {Case{0.0f, "100 %", "+ 100"}, Case{0.0625f, "100 %", "+ 100"}, Case{0.125f, "84 %", "+ 50"},
                 Case{0.2f, "75 %", "+ 30"}, Case{0.25f, "69 %", "+ 10"}, Case{0.375f, "53 %", "+ 5"},
                 Case{0.41f, "0 %", "+ 0"}, Case{0.5f, "0 %", "+ 0"}}) {
    SCOPED_TRACE(c.d);
    s.putAtTargets(Vec3(c.d, 0, 0));
    s.hub->CheckMatch();
    EXPECT_EQ(s.text("percent_text"), c.percent);
    EXPECT_EQ(s.text("ScoreGems_text"), c.gems);
  }
  // the distance counts all three axes
  s.putAtTargets(Vec3(0, 0.12f, 0.16f));  // 0.2 away
  s.hub->CheckMatch();
  EXPECT_EQ(s.text("percent_text"), "75 %");
}

TEST(ChallengeScore, TheDistancesAreKeptInSlotOrderAndOneControllerFarOffCostsItsShare) {
  Challenge s;
  s.goTo(1);
  s.playChallenge();
  std::vector<Vec3> t = s.hub->challengeTargets();
  for (size_t i = 0; i < 14; ++i) s.rig[i]->transform().setLocalPosition(t[i] + Vec3(0, 0.01f * float(i + 1), 0));
  s.hub->CheckMatch();
  const std::vector<float>& f = s.hub->matchDistances();
  ASSERT_EQ(f.size(), 14u);
  for (int i = 0; i < 14; ++i) EXPECT_NEAR(f[size_t(kSlotOf[i])], 0.01f * float(i + 1), 1e-5f) << "controller " << i;

  // thirteen on target, one 1.0 away: 1300 / 14 rounds to 93
  for (int far = 0; far < 14; ++far) {
    SCOPED_TRACE(far);
    s.putAtTargets(Vec3(0));
    s.rig[size_t(far)]->transform().setLocalPosition(t[size_t(far)] + Vec3(0, 0, 1));
    s.hub->CheckMatch();
    EXPECT_EQ(s.text("percent_text"), "93 %");
    EXPECT_EQ(s.text("ScoreGems_text"), "+ 75");
    EXPECT_EQ(s.hub->matchScore(), 93);
  }
}

TEST(ChallengeScore, RoundingGoesHalfToEvenAndTheGemsFollowTheTable) {
  struct R { double average; int rounded; };
  for (R r : {R{49.5, 50}, R{50.5, 50}, R{1300.0 / 14, 93}, R{84.375, 84}, R{68.75, 69}, R{53.125, 53},
              R{0.5, 0}, R{1.5, 2}, R{2.5, 2}, R{99.5, 100}, R{49.49, 49}, R{0, 0}, R{100, 100}})
    EXPECT_EQ(GameManagerScript::roundedScore(r.average), r.rounded) << r.average;
  struct G { int rounded; const char* text; };
  for (G g : {G{0, "+ 0"}, G{49, "+ 0"}, G{50, "+ 5"}, G{59, "+ 5"}, G{60, "+ 10"}, G{69, "+ 10"}, G{70, "+ 30"},
              G{79, "+ 30"}, G{80, "+ 50"}, G{89, "+ 50"}, G{90, "+ 75"}, G{99, "+ 75"}, G{100, "+ 100"}})
    EXPECT_STREQ(GameManagerScript::gemsText(g.rounded), g.text) << g.rounded;
  struct S { float d; float score; };
  for (S c : {S{0, 100}, S{0.1199f, 100}, S{0.12f, 85}, S{0.4f, 50}, S{0.4001f, 0}, S{3, 0}})
    EXPECT_NEAR(GameManagerScript::slotScore(c.d), c.score, 1e-3f) << c.d;
}

TEST(ChallengeScore, BeforeAnyChallengeAFaceAtRestScoresAHundred) {
  Challenge s;
  s.goTo(1);
  ASSERT_TRUE(s.hub->faceAtRest());
  s.hub->CheckMatch();
  EXPECT_EQ(s.text("percent_text"), "100 %");
  EXPECT_EQ(s.text("ScoreGems_text"), "+ 100");
}

TEST(ChallengeSetup, TheInterfaceHidesThenTheTargetIsTakenAt2_5sAndTheFaceResetsAt3s) {
  Challenge s;
  s.goTo(1);
  ASSERT_TRUE(s.hub->canModify);
  ASSERT_TRUE(s.uiShown());
  std::shared_ptr<Texture> before = s.target();
  s.hub->NewChallenge();
  EXPECT_FALSE(s.hub->canModify) << "at once";
  EXPECT_FALSE(s.uiShown()) << "at once";
  EXPECT_TRUE(s.hub->challengePreparing());
  s.frames(144);  // 2.4 s
  EXPECT_EQ(s.target(), before) << "not yet";
  EXPECT_FALSE(s.hub->faceAtRest()) << "the random grimace stands";
  std::vector<Vec3> thrown;
  for (GameObject* g : s.rig) thrown.push_back(g->transform().localPosition());
  std::vector<Vec3> targets = s.hub->challengeTargets();
  for (size_t i = 0; i < 14; ++i) expectNear(targets[i], thrown[i], 2e-3f);
  s.frames(9);  // 2.55 s
  std::shared_ptr<Texture> shot = s.target();
  ASSERT_TRUE(shot);
  EXPECT_NE(shot, before);
  EXPECT_EQ(shot->width(), 1080);
  EXPECT_EQ(shot->height(), 1920);
  EXPECT_TRUE(s.model()->preserveAspect);
  EXPECT_FALSE(s.uiShown()) << "still hidden after the capture";
  EXPECT_FALSE(s.hub->canModify);
  s.frames(24);  // 2.95 s
  EXPECT_FALSE(s.uiShown());
  s.frames(6);  // 3.05 s
  EXPECT_TRUE(s.uiShown());
  EXPECT_TRUE(s.hub->canModify);
  EXPECT_FALSE(s.hub->challengePreparing());
  EXPECT_TRUE(s.hub->isResetting) << "the face springs back";
  s.frames(30);
  EXPECT_FALSE(s.hub->isResetting);
  // the eyelids stay where the grimace put them in the grimace workshop; all else rests
  for (int i : {0, 1, 2, 3, 4, 5, 8, 11, 12, 13}) expectNear(s.rig[size_t(i)]->transform().localPosition(), Vec3(0));
  // the random face went into the last grimace, as every reset keeps it
  const Prefs& store = Prefs::instance();
  EXPECT_NEAR(store.getFloat(GameManagerScript::snapshotKey(5, 1, -1)), targets[5].y, 2e-3f);
}

TEST(ChallengeSetup, WithFaceTrackingTheTargetStaysThePreviousOne) {
  Challenge s;
  s.goTo(1);
  s.playChallenge();
  std::vector<Vec3> first = s.hub->challengeTargets();
  ASSERT_NE(first[5], Vec3(0));
  std::shared_ptr<Texture> firstShot = s.target();
  s.hub->Sc_MouthSystem->IsARKitTest = true;
  s.hub->NewChallenge();
  EXPECT_FALSE(s.uiShown());
  EXPECT_FALSE(s.hub->canModify);
  s.frames(192);
  std::vector<Vec3> second = s.hub->challengeTargets();
  for (size_t i = 0; i < 14; ++i) expectNear(second[i], first[i], 0);
  EXPECT_NE(s.target(), firstShot) << "the capture still happens";
  EXPECT_TRUE(s.uiShown());
  EXPECT_TRUE(s.hub->canModify);
  // tracking over, the die's grimace is still no target
  s.hub->Sc_MouthSystem->IsARKitTest = false;
  s.hub->SetRandomPose();
  s.frames(60);
  for (size_t i = 0; i < 14; ++i) expectNear(s.hub->challengeTargets()[i], first[i], 0);
}

TEST(ChallengeSetup, ASecondStartWhileTheFirstIsPreparedIsIgnored) {
  Challenge s;
  s.goTo(1);
  s.hub->NewChallenge();
  s.frames(60);  // 1 s in
  s.hub->NewChallenge();
  s.frames(93);  // 2.55 s: the first capture
  std::shared_ptr<Texture> shot = s.target();
  ASSERT_TRUE(shot);
  s.frames(30);  // 3.05 s: the interface is back and stays
  EXPECT_TRUE(s.uiShown());
  EXPECT_TRUE(s.hub->canModify);
  for (int i = 0; i < 90; ++i) {
    s.frames(1);
    ASSERT_TRUE(s.uiShown()) << "hidden again " << i << " frames later";
    ASSERT_TRUE(s.hub->canModify);
  }
  EXPECT_EQ(s.target(), shot) << "one capture";
  // once prepared, a new start is a new challenge
  s.hub->NewChallenge();
  EXPECT_FALSE(s.uiShown());
}

TEST(ChallengeSetup, LeavingTheWorkshopDuringThePreparationLeavesTheFaceLocked) {
  Challenge s;
  s.goTo(1);
  s.hub->NewChallenge();
  s.frames(30);
  s.nav->GoToWorkShop(2);  // a swipe, which the hidden interface does not stop
  s.frames(170);
  EXPECT_FALSE(s.hub->challengePreparing());
  EXPECT_TRUE(s.uiShown());
  EXPECT_FALSE(s.hub->canModify) << "the face is not pulled in the hair workshop";
  s.goTo(1);
  EXPECT_TRUE(s.hub->canModify);
}

TEST(ChallengeSetup, TheReplacedTargetPictureIsLetGo) {
  Challenge s;
  s.goTo(1);
  s.playChallenge();
  std::weak_ptr<Texture> first = s.target();
  ASSERT_FALSE(first.expired());
  // seen big and put back, as a child does
  s.click("ChallengeTarget");
  s.frames(2);
  s.click("ChallengeTargetBig");
  s.frames(2);
  s.playChallenge();
  EXPECT_TRUE(first.expired()) << "one full-screen picture at a time";
  EXPECT_TRUE(s.target());
}

TEST(ChallengeSetup, OnlyTheChallengesOwnGrimaceBecomesTheTarget) {
  Challenge s;
  s.goTo(1);
  s.hub->SetRandomPose();  // the die, before any challenge
  s.frames(60);
  for (Vec3 v : s.hub->challengeTargets()) expectNear(v, Vec3(0), 0);
  s.playChallenge();
  std::vector<Vec3> target = s.hub->challengeTargets();
  s.hub->SetRandomPose();  // the die, during the challenge
  s.frames(60);
  ASSERT_NE(s.rig[5]->transform().localPosition(), target[5]);
  std::vector<Vec3> after = s.hub->challengeTargets();
  for (size_t i = 0; i < 14; ++i) expectNear(after[i], target[i], 0);
}

TEST(ChallengeControls, StartShowsTheTargetAndCheckCheckScoresWithABurstFrom90) {
  Challenge s;
  ASSERT_FALSE(s.active("Grimace_Challenge")) << "not in the makeup workshop";
  s.goTo(1);
  ASSERT_TRUE(s.active("Grimace_Challenge"));
  EXPECT_FALSE(s.active("ChallengeTarget"));
  EXPECT_FALSE(s.active("Grimace_Check"));
  s.click("Grimace_Challenge");
  s.frames(192);
  EXPECT_TRUE(s.active("ChallengeTarget"));
  EXPECT_TRUE(s.active("Grimace_Check"));
  EXPECT_FALSE(s.active("ChallengeScore"));

  // a face well off its target: a low score, no burst
  s.putAtTargets(Vec3(0.25f, 0, 0));
  s.click("Grimace_Check");
  s.frames(1);
  EXPECT_TRUE(s.active("ChallengeScore"));
  EXPECT_FALSE(s.active("ChallengeBurst"));
  EXPECT_EQ(s.hub->matchScore(), 69);
  EXPECT_EQ(s.text("percent_text"), "69 %");

  // on target: the burst
  s.putAtTargets(Vec3(0));
  s.click("Grimace_Check");
  EXPECT_EQ(s.hub->matchScore(), 100);
  s.frames(1);
  EXPECT_TRUE(s.active("ChallengeScore"));
  EXPECT_TRUE(s.active("ChallengeBurst"));
  s.frames(270);  // the score goes by itself
  EXPECT_FALSE(s.active("ChallengeScore"));
  EXPECT_FALSE(s.active("ChallengeBurst"));
  EXPECT_TRUE(s.active("ChallengeTarget")) << "the target stays while the challenge lasts";

  // the target seen big: the same picture; a tap puts it back
  s.click("ChallengeTarget");
  s.frames(1);
  ASSERT_TRUE(s.active("ChallengeTargetBig"));
  auto* big = s.w->findIncludingInactive("ChallengeTargetBigImage")->getComponent<ui::Image>();
  ASSERT_TRUE(big->sprite());
  EXPECT_EQ(big->sprite()->texture, s.target());
  s.click("ChallengeTargetBig");
  s.frames(1);
  EXPECT_FALSE(s.active("ChallengeTargetBig"));

  // leaving the workshop ends the challenge
  s.goTo(2);
  for (const char* n : {"Grimace_Challenge", "ChallengeTarget", "Grimace_Check", "ChallengeScore", "ChallengeTargetBig"})
    EXPECT_FALSE(s.active(n)) << n;
  s.goTo(1);
  EXPECT_TRUE(s.active("Grimace_Challenge"));
  EXPECT_FALSE(s.active("ChallengeTarget"));
}

// The photographed target on GL: the face alone, without the interface drawn around it.
TEST(ChallengePicture, TheTargetShowsTheFaceWithoutTheInterface) {
  std::string why;
  if (!test::makeGlContext(1080, 1920, &why)) GTEST_SKIP() << "no GL ES 3.0 context: " << why;
  if (test::glContextWidth() != 1080 || test::glContextHeight() != 1920) GTEST_SKIP() << "the context is not phone-sized";
  Challenge s(true, true);
  s.engine->skipRender = true;  // drawn only where it is looked at
  s.goTo(1);
  s.engine->skipRender = false;
  s.frames(1);
  RgbPicture withUi;  // the same screen with its interface, top row first
  s.w->sys<Renderer>().requestCapture([&withUi](RgbPicture&& p) { withUi = std::move(p); });
  s.frames(1);
  ASSERT_TRUE(withUi.valid());
  s.hub->NewChallenge();
  s.engine->skipRender = true;
  s.frames(140);
  s.engine->skipRender = false;
  std::shared_ptr<Texture> shot;
  for (int i = 0; i < 60 && !shot; ++i) {
    s.frames(1);
    if (s.target() && s.target()->pixels().width > 0) shot = s.target();
  }
  ASSERT_TRUE(shot);
  const Image& pic = shot->pixels();
  ASSERT_EQ(pic.width, withUi.width);
  ASSERT_EQ(pic.height, withUi.height);
  // both read with y up from the bottom
  auto px = [](const Image& im, Vec2 at) {
    const uint8_t* p = im.at(int(at.x), int(at.y));
    return Vec3(p[0], p[1], p[2]);
  };
  auto rgbPx = [](const RgbPicture& im, Vec2 at) {
    const uint8_t* p = im.at(int(at.x), im.height - 1 - int(at.y));
    return Vec3(p[0], p[1], p[2]);
  };
  // where the change-character button was drawn (top left), the picture shows the backdrop
  float w = float(pic.width), h = float(pic.height);
  Vec2 corner(w * 115.f / 1080.f, h * (1 - 115.f / 1920.f));
  EXPECT_GT(glm::length(rgbPx(withUi, corner) - px(pic, corner)), 40.f) << "the button is not in the picture";
  // the face is: the middle of the picture is not the backdrop's flat colour
  Vec3 mid = px(pic, Vec2(w / 2, h * 0.55f));
  Vec3 edge = px(pic, Vec2(w * 0.03f, h * 0.3f));
  EXPECT_GT(glm::length(mid - edge), 20.f);
  for (size_t i = 3; i < pic.rgba.size(); i += 4 * 997) ASSERT_EQ(pic.rgba[i], 255) << "opaque";
}

}  // namespace
}  // namespace mw
