/*
 * Drives what the player sees of a challenge, while the hub sets the target and computes the
 * score. StartChallenge clears what the last round left and asks the hub for a new target; Check
 * has the hub score the face, then starts ShowScore, which pops the score in, waits and fades it.
 * The tweens share one tag and the waits run as routines on this panel, so a method that
 * interrupts the score must stop both before it changes what is shown.
 */
#include "game/core/ChallengePanel.h"

#include <cmath>

#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/GameManagerScript.h"
#include "game/core/PlayOptions.h"
#include "game/sound/SoundManager.h"

namespace mw {

namespace {
// One tag for every tween of this panel, so a single killTag stops the pop, the fade and the burst
// together.
const char* kScoreTag = "ChallengeScore";
constexpr float kPi = 3.14159265f;

void show(ObjRef& g, bool on) {
  if (g) g->setActive(on);
}

// A pop in: from small to its size with a little overshoot.
void popIn(World& w, GameObject* g, float from = 0.4f) {
  if (!g) return;
  g->transform().setLocalScale(Vec3(from));
  w.sys<TweenSystem>().scale(g, Vec3(1), 0.35f).setEaseOutBack().setTag(kScoreTag);
}
}  // namespace

void ChallengePanel::start() {
  if (!Sc_Hub) Sc_Hub = findHub(world());
  for (ObjRef* g : {&G_Target, &G_TargetBig, &G_Check, &G_Score, &G_Burst}) show(*g, false);
}

// While the hub prepares a target the press is dropped before anything is touched; otherwise the
// panel would clear itself for a challenge that NewChallenge refuses.
void ChallengePanel::StartChallenge() {
  GameManagerScript* hub = Sc_Hub.get();
  if (!hub || hub->challengePreparing()) return;
  if (SoundManager::instance) SoundManager::instance->BasicButtonPlay();
  // An old ShowScore still waiting would go on to fade and hide things in the new round, so its
  // tweens and its routine both go first.
  world().sys<TweenSystem>().killTag(kScoreTag);
  stopRoutines(this);
  show(G_Score, false);
  show(G_Burst, false);
  HideBig();
  hub->NewChallenge();
  B_On = true;
  // The interface is hidden while the challenge is prepared: these show with its return.
  show(G_Target, true);
  show(G_Check, true);
  popIn(world(), G_Target.get(), 0.2f);
}

// CheckMatch comes first because ShowScore reads matchScore. A second tap while the score is up
// stops the running routine and starts its full time again.
void ChallengePanel::Check() {
  GameManagerScript* hub = Sc_Hub.get();
  if (!hub || hub->challengePreparing()) return;
  hub->CheckMatch();
  stopRoutines(this);
  startRoutine(this, ShowScore());
}

Routine ChallengePanel::ShowScore() {
  World& w = world();
  TweenSystem& tw = w.sys<TweenSystem>();
  tw.killTag(kScoreTag);
  show(G_Score, true);
  // A fade killed halfway leaves the group partly transparent, so the alpha is put back before the
  // pop.
  if (auto* group = G_Score ? G_Score->getComponent<ui::CanvasGroup>() : nullptr) group->alpha = 1;
  popIn(w, G_Score.get());
  // the burst of stars flashes: not under reduced motion
  if (Sc_Hub && Sc_Hub->matchScore() >= 90 && !PlayOptions::reducedMotion()) burst();
  else show(G_Burst, false);
  co_await WaitSeconds{F_ScoreSeconds};
  // The group is looked up again after the wait. With one, the score is gone after 3.5 + 0.4 = 3.9
  // seconds at the default setting; without one it vanishes at 3.5.
  if (auto* group = G_Score ? G_Score->getComponent<ui::CanvasGroup>() : nullptr) {
    Ref<ui::CanvasGroup> g = group;
    tw.value(1.f, 0.f, 0.4f, [g](float a) { if (g) g->alpha = a; }).setTag(kScoreTag);
    co_await WaitSeconds{0.4f};
  }
  show(G_Score, false);
  show(G_Burst, false);
}

// The stars fly out of the score's middle, turning, and fade.
void ChallengePanel::burst() {
  if (!G_Burst) return;
  show(G_Burst, true);
  TweenSystem& tw = world().sys<TweenSystem>();
  std::vector<Transform*> stars;
  for (Transform* t : G_Burst->transform().children()) stars.push_back(t);
  for (size_t i = 0; i < stars.size(); ++i) {
    GameObject* star = stars[i]->gameObject();
    auto* rt = star->getComponent<ui::RectTransform>();
    if (!rt) continue;
    // Spreads the stars evenly round the circle, 0.3 radians off the axis. With six stars the step
    // is about 1.05, so star 1 flies at about 1.35; even stars reach 520 and odd ones 380.
    float a = 2 * kPi * float(i) / float(stars.size()) + 0.3f;
    float reach = i % 2 ? 380.f : 520.f;
    Vec2 to(std::cos(a) * reach, std::sin(a) * reach);
    Ref<ui::RectTransform> r = rt;
    rt->setAnchoredPosition(Vec2(0));
    star->transform().setLocalScale(Vec3(0.3f));
    tw.value(Vec2(0), to, 0.9f, [r](Vec2 p) { if (r) r->setAnchoredPosition(p); }).setEase(Ease::OutQuad).setTag(kScoreTag);
    tw.scale(star, Vec3(1.2f), 0.5f).setEaseOutBack().setTag(kScoreTag);
    tw.rotateLocal(star, Vec3(0, 0, i % 2 ? 200.f : -200.f), 1.4f).setTag(kScoreTag);
    if (auto* im = star->getComponent<ui::Image>()) {
      Ref<ui::Image> img = im;
      // The fade waits 0.8 seconds and lasts 0.6, so it ends at 1.4 together with the turning,
      // after the flight has ended at 0.9.
      tw.value(1.f, 0.f, 0.6f, [img](float v) { if (img) img->setFadeAlpha(v); }).setDelay(0.8f).setTag(kScoreTag);
      // Set at once because the fade starts late: a star left transparent by an earlier burst
      // would otherwise stay unseen during its flight.
      im->setFadeAlpha(1);
    }
  }
}

void ChallengePanel::ShowBig() {
  if (!G_TargetBig || !G_Target) return;
  // The big picture shares the small one's: it holds it only while shown.
  GameManagerScript* hub = Sc_Hub.get();
  ui::Image* small = hub && hub->Model ? hub->Model->getComponent<ui::Image>() : nullptr;
  if (auto* big = I_TargetBig ? I_TargetBig->getComponent<ui::Image>() : nullptr) {
    if (small) big->setSprite(small->sprite());
    big->preserveAspect = true;
  }
  show(G_TargetBig, true);
  popIn(world(), G_TargetBig.get(), 0.3f);
}

void ChallengePanel::HideBig() {
  if (auto* big = I_TargetBig ? I_TargetBig->getComponent<ui::Image>() : nullptr) big->setSprite(ui::SpritePtr{});
  show(G_TargetBig, false);
}

// G_TargetBig is not in the list below because HideBig hides it and also lets go of the shared
// sprite.
void ChallengePanel::EndChallenge() {
  B_On = false;
  stopRoutines(this);
  world().sys<TweenSystem>().killTag(kScoreTag);
  HideBig();
  for (ObjRef* g : {&G_Target, &G_Check, &G_Score, &G_Burst}) show(*g, false);
}

void ChallengePanel::describe(Describer& d) {
  d.field("Sc_Hub", Sc_Hub).field("G_Target", G_Target).field("G_TargetBig", G_TargetBig);
  d.field("I_TargetBig", I_TargetBig).field("G_Check", G_Check).field("G_Score", G_Score);
  d.field("G_Burst", G_Burst).field("F_ScoreSeconds", F_ScoreSeconds).field("B_On", B_On);
  d.op("StartChallenge", this, &ChallengePanel::StartChallenge);
  d.op("Check", this, &ChallengePanel::Check);
  d.op("ShowBig", this, &ChallengePanel::ShowBig);
  d.op("HideBig", this, &ChallengePanel::HideBig);
  d.op("EndChallenge", this, &ChallengePanel::EndChallenge);
}

}  // namespace mw
