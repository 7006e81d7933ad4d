/*
 * Puts a ChallengePanel component on the grimace panel, gives it the scene objects it works with,
 * and routes four buttons and the grimace workshop's open and close events to it. Objects are
 * looked up by name, inactive ones included, so the names here must match the scene's. A button
 * that is not found is passed over and the rest are still wired.
 */
#include "content/character/logic/attach.h"
#include "engine/core/tween.h"
#include "engine/ui/button.h"
#include "game/core/ChallengePanel.h"
#include "game/core/GameManagerScript.h"
#include "game/navigation/MenusAnimationsManager.h"

namespace mw {

void attachChallenge(World& w, MenusAnimationsManager& nav, GameManagerScript& hub) {
  GameObject* grimace = w.findIncludingInactive("GrimacePanel");
  // Leaves before anything is set: without the grimace panel the hub's model and score text fields
  // are not touched either.
  if (!grimace) return;
  hub.Model = w.findIncludingInactive("Model");
  hub.percent_text = w.findIncludingInactive("percent_text");
  hub.ScoreGems_text = w.findIncludingInactive("ScoreGems_text");

  auto* panel = grimace->addComponent<ChallengePanel>();
  panel->Sc_Hub = &hub;
  panel->G_Target = w.findIncludingInactive("ChallengeTarget");
  panel->G_TargetBig = w.findIncludingInactive("ChallengeTargetBig");
  panel->I_TargetBig = w.findIncludingInactive("ChallengeTargetBigImage");
  panel->G_Check = w.findIncludingInactive("Grimace_Check");
  panel->G_Score = w.findIncludingInactive("ChallengeScore");
  panel->G_Burst = w.findIncludingInactive("ChallengeBurst");

  Ref<ChallengePanel> p = panel;
  // The member pointer lets one helper serve buttons with different actions. The listener copies p
  // and op, because it runs long after this function has returned, and tests p at each click.
  auto click = [&](const char* name, void (ChallengePanel::*op)(), const char* label) {
    if (auto* b = componentOn<ui::Button>(w, name)) b->onClick.add([p, op] { if (p) (p.get()->*op)(); }, label);
  };
  click("Grimace_Challenge", &ChallengePanel::StartChallenge, "ChallengePanel.StartChallenge");
  click("Grimace_Check", &ChallengePanel::Check, "ChallengePanel.Check");
  click("ChallengeTarget", &ChallengePanel::ShowBig, "ChallengePanel.ShowBig");
  click("ChallengeTargetBig", &ChallengePanel::HideBig, "ChallengePanel.HideBig");

  // The challenge button comes and goes with the grimace workshop; the challenge ends
  // when the workshop closes.
  ObjRef start = w.findIncludingInactive("Grimace_Challenge");
  // The small scale is set again at each opening, because the last one left the button at full
  // size. It waits at 0.2 for the 0.3 delay, then grows for 0.4, so it reaches 1 at 0.7, after
  // swinging slightly past it. The listener keeps a reference to the world, which must outlive it.
  nav.OpenGrimace.add([start, &w] {
    if (!start) return;
    start->setActive(true);
    start->transform().setLocalScale(Vec3(0.2f));
    w.sys<TweenSystem>().scale(start.get(), Vec3(1), 0.4f).setEaseOutBack().setDelay(0.3f);
  }, "Grimace_Challenge.SetActive(true)");
  nav.CloseGrimace.add([start, p] {
    if (start) start->setActive(false);
    if (p) p->EndChallenge();
  }, "Grimace_Challenge.SetActive(false) + ChallengePanel.EndChallenge");
}

}  // namespace mw
