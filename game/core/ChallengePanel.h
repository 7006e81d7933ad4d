// The face-matching challenge's controls in the grimace workshop: the button that starts
// a challenge, the target picture in its corner while the challenge lasts (a tap shows it
// big, another tap puts it back), the check button, and the score that pops up big for a
// few seconds, with a burst of stars from 90 % up. The hub does the challenge itself.
#pragma once
#include <vector>

#include "engine/core/describe.h"

namespace mw {

class GameManagerScript;
class Routine;

class ChallengePanel : public Component {
  MW_COMPONENT(ChallengePanel)
 public:
  Ref<GameManagerScript> Sc_Hub;
  ObjRef G_Target;       // the small target picture's frame, a button
  ObjRef G_TargetBig;    // the target picture shown big, a button that closes it
  ObjRef I_TargetBig;    // the big picture's image
  ObjRef G_Check;        // the check button
  ObjRef G_Score;        // the score panel (the hub's two texts inside)
  ObjRef G_Burst;        // the stars thrown by a score of 90 and more
  float F_ScoreSeconds = 3.5f;  // how long the score stays before it fades
  bool B_On = false;     // a challenge runs: from its start until the workshop closes

  void start() override;
  void describe(Describer& d) override;

  // A new target (ignored while one is being prepared): the hub's NewChallenge; the
  // target picture and the check button show when the interface comes back.
  void StartChallenge();
  // The hub's CheckMatch, then the score pops up; a burst from 90 up.
  void Check();
  void ShowBig();
  void HideBig();
  // Everything of the challenge goes (the grimace workshop closes).
  void EndChallenge();

 private:
  Routine ShowScore();
  void burst();
};

}  // namespace mw
