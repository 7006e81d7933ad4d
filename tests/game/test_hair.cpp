// Hair colouring and bubbles on the real character scene: the bubble pool, the cap a
// bottle puts on the hair, the dye a quarter of a second later, the wash sphere under
// the finger, popping, the end-of-shampoo reaction, and the two ways an old bubble or a
// blink used to spoil a shampooing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "engine/physics/collider.h"
#include "engine/render/drawable.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "game/core/DataManager.h"
#include "game/face/EyeControllerScript.h"
#include "game/makeup_hair/BubbleScript.h"
#include "game/makeup_hair/HairSystemScript.h"
#include "game/sound/SoundManager.h"
#include "tests/support/character_session.h"

namespace mw {
namespace {

constexpr int kFps = 60;

struct Hair : ::testing::Test {
  std::unique_ptr<CharacterSession> s;
  HairSystemScript* hair = nullptr;
  EyeControllerScript* eyes = nullptr;
  int zones = 0;

  void SetUp() override {
    Random::seed(7);
    DataManager::FxOn = true;
    s = std::make_unique<CharacterSession>("Tobrik");
    hair = s->hub->Sc_HairSystem.get();
    ASSERT_NE(hair, nullptr);
    eyes = s->hub->Sc_EyeController.get();
    ASSERT_NE(eyes, nullptr);
    // No random blink in the middle of a timing: the eyes close only when a test says.
    eyes->setEnabled(false);
    eyes->EyesClosed = false;
    zones = int(hair->Zones.size());
    ASSERT_GE(zones, 4);
  }
  void TearDown() override {
    // nothing is ever made or destroyed while playing
    if (hair) { EXPECT_EQ(hair->objectPool.size(), 13 * (zones + 1)); }
    s.reset();
    DataManager::FxOn = false;
  }

  std::vector<GameObject*> bubblesOnHair() const {
    std::vector<GameObject*> out;
    for (Transform* t : hair->HeadParent->transform().children())
      if (t->gameObject()->getComponent<BubbleScript>()) out.push_back(t->gameObject());
    return out;
  }
  int headChildren() const { return hair->HeadParent->transform().childCount(); }
  Animator* character() const { return s->hub->Tobrik_anim.get(); }
  int pops() const {
    int n = 0;
    for (const SoundCall& c : s->w->sys<AudioSystem>().calls()) n += c.op == "play" && c.event == "hair/bubble_pop";
    return n;
  }
  // Every bubble on the hair touched where it stands.
  void popAll() {
    for (GameObject* b : bubblesOnHair()) b->getComponent<BubbleScript>()->LauchDestruction(b->transform().position());
  }
  ui::Button* bottle(const std::string& name) const {
    GameObject* g = s->w->findIncludingInactive("Bottle_" + name);
    return g ? g->getComponent<ui::Button>() : nullptr;
  }
};

TEST_F(Hair, ThePoolHoldsThirteenPerZoneAndThirteenSpareAllFreeAtStart) {
  EXPECT_EQ(hair->objectPool.name(), "Buble");
  EXPECT_EQ(hair->objectPool.size(), 13 * (zones + 1));
  EXPECT_EQ(hair->objectPool.freeCount(), hair->objectPool.size());
  EXPECT_EQ(hair->I_InitialHeadChildren, headChildren());
  EXPECT_TRUE(bubblesOnHair().empty());
  EXPECT_FALSE(hair->B_NeedShower);
}

// One squeeze per colour name: the cap appears in the same frame, the spray takes the
// bottle's colour (or keeps its own), and at 0.3 s the hair wears the colour's material.
TEST_F(Hair, ASqueezeCoversEveryZoneAtOnceSpraysAndDyesTheHairAQuarterSecondLater) {
  const char* names[] = {"blond", "brown", "blue", "black", "bleached", "ginger", "pink",
                         "purple", "rainbow", "silver", "redBlack", "RedBlack", "green"};
  s->goTo(2);
  Drawable* hairR = hair->hairRenderer();
  ASSERT_NE(hairR, nullptr);
  for (int i = 0; i < int(std::size(names)); ++i) {
    std::string n = names[i];
    SCOPED_TRACE(n);
    const bool known = i < 11;
    MaterialPtr before = hairR->sharedMaterial();
    Color sprayBefore = hair->M_BottleFx->color();
    hair->Ps_BottleFx->stop(true);
    if (known) bottle(n)->onClick.invoke();  // what the bottle's press does
    else hair->SpawnBubles(n);
    EXPECT_EQ(int(bubblesOnHair().size()), 13 * zones);
    EXPECT_EQ(hair->objectPool.freeCount(), 13);
    EXPECT_TRUE(hair->B_NeedShower);
    EXPECT_TRUE(hair->Ps_BottleFx->isPlaying());
    Color spray = hair->M_BottleFx->color();
    if (known) EXPECT_EQ(spray, hair->List_C_Bottles[size_t(i)]);
    else EXPECT_EQ(spray, sprayBefore);
    s->frames(kFps / 4 - 2);  // 0.22 s: not yet
    EXPECT_EQ(hairR->sharedMaterial(), before);
    s->frames(5);  // 0.3 s
    if (known) EXPECT_EQ(hairR->sharedMaterial(), hair->hairMaterial(n));
    else EXPECT_EQ(hairR->sharedMaterial(), before);
    EXPECT_EQ(int(bubblesOnHair().size()), 13 * zones);  // dyed under the foam
  }
  EXPECT_EQ(hair->hairMaterial("redBlack"), hair->RedBlackMat);
  EXPECT_EQ(HairSystemScript::colorIndex("redBlack"), 10);
  EXPECT_EQ(HairSystemScript::colorIndex("Blond"), -1);
}

TEST_F(Hair, BubblesGrowFromFlatToTheirOwnSizeAtTheirOwnAngle) {
  s->goTo(2);
  hair->SpawnBubles("blue");
  std::vector<GameObject*> cap = bubblesOnHair();
  ASSERT_EQ(int(cap.size()), 13 * zones);
  for (GameObject* b : cap) {
    EXPECT_EQ(b->transform().localScale(), Vec3(0, 0, 1));
    Vec3 e = b->transform().eulerAngles();
    for (int a = 0; a < 3; ++a) {
      float v = e[a] > 180 ? e[a] - 360 : e[a];
      EXPECT_GE(v, -40.01f);
      EXPECT_LE(v, 39.01f);
      EXPECT_NEAR(v, std::round(v), 0.01f);  // whole degrees
    }
    EXPECT_TRUE(b->getComponent<BubbleScript>()->ThisCollider->enabled());
  }
  s->frames(kFps + 10);
  float lo = 1, hi = 0;
  for (GameObject* b : cap) {
    Vec3 sc = b->transform().localScale();
    EXPECT_FLOAT_EQ(sc.x, sc.y);
    EXPECT_FLOAT_EQ(sc.z, 1);
    EXPECT_GE(sc.x, 0.15f - 1e-4f);
    EXPECT_LE(sc.x, 0.2f + 1e-4f);
    lo = std::min(lo, sc.x), hi = std::max(hi, sc.x);
  }
  EXPECT_GT(hi - lo, 0.02f);  // sizes of their own
}

// The wash sphere's collider is on only while the pointer is held in the hair workshop,
// and then the sphere stands 7.5 in front of the camera under the finger.
TEST_F(Hair, TheWashSphereFollowsTheFingerOnlyInTheHairWorkshop) {
  Collider* col = hair->WhashSphereCollider.get();
  ASSERT_NE(col, nullptr);
  Camera* cam = Camera::main(*s->w);
  for (int ws : {0, 1, 3, 2}) {
    SCOPED_TRACE(ws);
    s->goTo(ws);
    EXPECT_FALSE(col->enabled());
    Vec2 at(700, 1300);
    s->touch(TouchPhase::Began, at);
    s->touch(TouchPhase::Moved, at + Vec2(5, 0));
    EXPECT_EQ(col->enabled(), ws == 2);
    if (ws == 2) {
      Vec3 p = hair->WashSphere->transform().position();
      Vec3 expect = cam->screenToWorldPoint(Vec3(at.x + 5, at.y, 7.5f));
      EXPECT_LT(glm::length(p - expect), 1e-3f);
    }
    s->touch(TouchPhase::Ended, at + Vec2(5, 0));
    s->frame();
    EXPECT_FALSE(col->enabled());
  }
}

TEST_F(Hair, APoppedBubbleDriftsAndFadesForASecondWithOnePopThenGoesBackToThePool) {
  for (bool fx : {true, false}) {
    SCOPED_TRACE(fx);
    if (SoundManager* sm = SoundManager::instance.get()) sm->FXOn = fx;
    s->goTo(2);
    hair->SpawnBubles("pink");
    s->frames(kFps);
    // a finger on one bubble that no other bubble covers much: the front zone's middle
    GameObject* target = nullptr;
    for (GameObject* b : bubblesOnHair())
      if (!target || b->transform().position().z < target->transform().position().z) target = b;
    ASSERT_NE(target, nullptr);
    auto* bs = target->getComponent<BubbleScript>();
    const int popsBefore = pops();
    const Vec3 B = target->transform().position();
    Vec2 at = s->screenOf(B);
    s->touch(TouchPhase::Began, at);
    s->frames(2);  // the sphere moves, then the physics step reports the contact
    EXPECT_FALSE(bs->ThisCollider->enabled());
    EXPECT_TRUE(s->nav->B_StopSwipe);
    EXPECT_EQ(pops() - popsBefore >= 1, fx);
    if (!fx) { EXPECT_EQ(pops(), popsBefore); }
    s->touch(TouchPhase::Ended, at);
    // one pop per bubble touched, never two for one
    const int popped = pops() - popsBefore;
    int fading = 0;
    for (GameObject* b : bubblesOnHair()) fading += !b->getComponent<BubbleScript>()->ThisCollider->enabled();
    if (fx) { EXPECT_EQ(popped, fading); }
    // halfway it is fading, near the end it sits on its drift target
    s->frames(kFps / 2 - 4);
    EXPECT_GT(bs->myAlpha, 0.1f);
    EXPECT_LT(bs->myAlpha, 0.9f);
    EXPECT_NEAR(bs->ThisRenderer->material()->getColor("_TintColor").a, bs->myAlpha, 1e-4f);
    s->frames(kFps / 2 - 2);
    ASSERT_TRUE(target->activeSelf());
    EXPECT_EQ(target->transform().parent(), &hair->HeadParent->transform());
    // back in the pool once the second is over, opaque again (the contact comes with
    // the physics step, which a frame may lack: one frame later at most)
    s->frames(5);
    EXPECT_TRUE(hair->objectPool.isFree(target));
    EXPECT_FLOAT_EQ(bs->myAlpha, 1);
    hair->DestroyBubbles();
  }
}

// The drift target is (D.x − B.x, B.y − D.y, D.z − B.z) in the bubble's local space; the
// bubble eases there as it fades.
TEST_F(Hair, TheDriftTargetComesFromTheToucherAndTheBubble) {
  s->goTo(2);
  hair->SpawnBubles("blue");
  s->frames(kFps);
  GameObject* b = bubblesOnHair()[3];
  auto* bs = b->getComponent<BubbleScript>();
  const Vec3 B = b->transform().position();
  const Vec3 D = B + Vec3(0.3f, -0.2f, 0.5f);
  const Vec3 start = b->transform().localPosition();
  bs->LauchDestruction(D);
  EXPECT_FALSE(bs->ThisCollider->enabled());
  const Vec3 target(D.x - B.x, B.y - D.y, D.z - B.z);
  // both over the second on the default out-quad, the drawn tint with the fade
  int done = 0;
  for (int k : {15, 30, 45}) {
    s->frames(k - done);
    done = k;
    const float t = float(k) / kFps, e = t * (2 - t);
    SCOPED_TRACE(t);
    EXPECT_LT(glm::length(b->transform().localPosition() - (start + (target - start) * e)), 1e-4f);
    EXPECT_NEAR(bs->myAlpha, 1 - e, 1e-4f);
    EXPECT_NEAR(bs->ThisRenderer->material()->getColor("_TintColor").a, 1 - e, 1e-4f);
  }
  s->frames(kFps - 1 - done);
  ASSERT_FALSE(hair->objectPool.isFree(b));
  EXPECT_LT(glm::length(b->transform().localPosition() - target), 0.02f * glm::length(target - start) + 1e-3f);
  EXPECT_LT(bs->myAlpha, 0.1f);
  s->frames(2);
  EXPECT_TRUE(hair->objectPool.isFree(b));
}

TEST_F(Hair, TheLastBubbleGoneGivesShampooOverOnceASecondLaterWithTheSparkle) {
  s->goTo(2);
  hair->SpawnBubles("ginger");
  s->frames(kFps);
  ParticleSystem* stars = s->nav->StarCleaning.get();
  ASSERT_NE(stars, nullptr);
  std::vector<GameObject*> cap = bubblesOnHair();
  // all but one go first: no reaction while one is left
  for (size_t i = 1; i < cap.size(); ++i)
    cap[i]->getComponent<BubbleScript>()->LauchDestruction(cap[i]->transform().position());
  s->frames(kFps + 5);
  EXPECT_TRUE(hair->B_NeedShower);
  EXPECT_FALSE(stars->isPlaying());
  EXPECT_EQ(int(bubblesOnHair().size()), 1);
  cap[0]->getComponent<BubbleScript>()->LauchDestruction(cap[0]->transform().position());
  s->frames(kFps - 2);
  EXPECT_TRUE(hair->B_NeedShower);
  s->frames(3);
  EXPECT_FALSE(hair->B_NeedShower);
  EXPECT_TRUE(stars->isPlaying());
  EXPECT_EQ(headChildren(), hair->I_InitialHeadChildren);
  s->frame();
  EXPECT_TRUE(character()->isInState(0, "ShampooOver") || character()->isInTransition(0));
  // once per shampooing
  stars->stop(true);
  s->nav->CheckCleaningReaction();
  EXPECT_FALSE(stars->isPlaying());
}

// The eyes held shut (the shower) when the last bubble goes: the reaction waits for them.
TEST_F(Hair, WithTheEyesClosedTheReactionWaitsUntilTheyOpen) {
  s->goTo(2);
  hair->SpawnBubles("silver");
  s->frames(kFps);
  eyes->EyesClosed = true;
  popAll();
  s->frames(kFps + 30);
  EXPECT_TRUE(bubblesOnHair().empty());
  EXPECT_TRUE(hair->B_NeedShower);
  EXPECT_FALSE(s->nav->StarCleaning->isPlaying());
  eyes->EyesClosed = false;
  s->frame();
  EXPECT_FALSE(hair->B_NeedShower);
  EXPECT_TRUE(s->nav->StarCleaning->isPlaying());
  EXPECT_FALSE(hair->cleaningCheckPending());
}

// Mended: a blink (the eyes close for a moment by themselves) while the last bubble
// goes used to lose the reaction for good.
TEST_F(Hair, ABlinkAsTheLastBubbleGoesOnlyDelaysTheReaction) {
  s->goTo(2);
  hair->SpawnBubles("purple");
  s->frames(kFps);
  popAll();
  s->frames(kFps - 3);
  eyes->Blink();
  ASSERT_TRUE(eyes->EyesClosed);
  s->frames(5);  // the last bubble goes with the eyes shut
  EXPECT_TRUE(bubblesOnHair().empty());
  EXPECT_TRUE(hair->B_NeedShower);
  s->frames(kFps / 2);  // the blink is over
  EXPECT_FALSE(eyes->EyesClosed);
  EXPECT_FALSE(hair->B_NeedShower);
  EXPECT_TRUE(s->nav->StarCleaning->isPlaying());
}

// Mended: a bubble sent back to the pool while fading kept its drift and fade, and the
// next squeeze handed it out again: the old fade then took a fresh bubble off the hair,
// and its removal could play the reaction after leaving the workshop.
TEST_F(Hair, ASecondSqueezeWhileBubblesFadeStartsAFreshCapThatOldFadesNeverTouch) {
  s->goTo(2);
  hair->SpawnBubles("pink");
  s->frames(kFps);
  popAll();
  s->frames(kFps / 2);  // all of them half faded
  hair->SpawnBubles("blue");  // every bubble back at once, and out again in the same frame
  ASSERT_EQ(int(bubblesOnHair().size()), 13 * zones);
  for (GameObject* b : bubblesOnHair()) {
    auto* bs = b->getComponent<BubbleScript>();
    EXPECT_FLOAT_EQ(bs->myAlpha, 1);
    EXPECT_TRUE(bs->ThisCollider->enabled());
  }
  s->frames(kFps);  // past the end of the old fades
  EXPECT_EQ(int(bubblesOnHair().size()), 13 * zones);
  for (GameObject* b : bubblesOnHair()) {
    auto* bs = b->getComponent<BubbleScript>();
    EXPECT_FLOAT_EQ(bs->myAlpha, 1);
    EXPECT_NEAR(bs->ThisRenderer->material()->getColor("_TintColor").a, 1, 1e-6f);
    Vec3 sc = b->transform().localScale();
    EXPECT_GE(sc.x, 0.15f - 1e-4f);  // its own growth, nobody else's
    EXPECT_LE(sc.x, 0.2f + 1e-4f);
  }
  EXPECT_TRUE(hair->B_NeedShower);
  EXPECT_FALSE(s->nav->StarCleaning->isPlaying());
}

TEST_F(Hair, LeavingTheHairWorkshopPutsEveryBubbleBackAtOnceFadingOnesIncluded) {
  s->goTo(2);
  hair->SpawnBubles("black");
  s->frames(kFps);
  std::vector<GameObject*> cap = bubblesOnHair();
  for (size_t i = 0; i < cap.size(); i += 3)
    cap[i]->getComponent<BubbleScript>()->LauchDestruction(cap[i]->transform().position());
  s->frames(10);
  s->nav->GoToWorkShop(3);
  EXPECT_TRUE(bubblesOnHair().empty());
  EXPECT_EQ(hair->objectPool.freeCount(), hair->objectPool.size());
  EXPECT_EQ(headChildren(), hair->I_InitialHeadChildren);
  EXPECT_FALSE(hair->B_NeedShower) << "a cap taken away unrinsed owes no reaction";
  EXPECT_FALSE(hair->cleaningCheckPending());
  s->frames(2 * kFps);
  EXPECT_FALSE(s->nav->StarCleaning->isPlaying()) << "no old removal plays the reaction in the pose workshop";
}

TEST_F(Hair, AFingerOutsideTheHairWorkshopNeverPopsABubble) {
  s->goTo(2);
  hair->SpawnBubles("brown");
  s->frames(kFps);
  // the cap stays while the workshop index says makeup (a swipe back in progress)
  s->nav->ActualWorkshop = 0;
  GameObject* b = bubblesOnHair()[12];
  Vec2 at = s->screenOf(b->transform().position());
  s->touch(TouchPhase::Began, at);
  s->frames(3);
  s->touch(TouchPhase::Ended, at);
  for (GameObject* g : bubblesOnHair()) EXPECT_TRUE(g->getComponent<BubbleScript>()->ThisCollider->enabled());
  s->nav->ActualWorkshop = 2;
}

}  // namespace
}  // namespace mw
