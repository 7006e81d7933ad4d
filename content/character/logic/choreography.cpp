#include <string>
#include <utility>

#include "content/character/logic/attach.h"
#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/GameManagerScript.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/settings/GrownUpCheck.h"

namespace mw {

void attachChoreography(World& w, MenusAnimationsManager& nav, GameManagerScript& hub) {
  auto rect = [&](const char* n) { return componentOn<ui::RectTransform>(w, n); };
  auto anim = [&](const char* n) { return componentOn<Animator>(w, n); };
  auto button = [&](const char* n) { return componentOn<ui::Button>(w, n); };
  nav.RT_Makeup_Lamp = rect("Makeup_Lamp");
  nav.RT_Makeup_EraseAll = rect("Makeup_EraseAll");
  nav.RT_Makeup_Erase = rect("Makeup_Erase");
  nav.RT_Makeup_Brush = rect("Makeup_Brush");
  nav.RT_Makeup_Table = rect("Makeup_Table");
  nav.RT_Grimace_EraseAll = rect("Grimace_EraseAll");
  nav.RT_Grimace_Random = rect("Grimace_Random");
  nav.RT_Grimace_Help = rect("Grimace_Help");
  nav.RT_Grimace_Faces = rect("Grimace_Faces");
  nav.RT_Hair_Paint = rect("Hair_Paint");
  nav.RT_Pose_Background = rect("Pose_Background");
  nav.RT_Pose_Table = rect("Pose_Table");
  nav.Animator_Makeup_Lamp = anim("Makeup_Lamp");
  nav.Animator_Makeup_EraseAll = anim("Makeup_EraseAll");
  nav.Animator_Grimace_EraseAll = anim("Grimace_EraseAll");
  nav.Animator_Grimace_Random = anim("Grimace_Random");
  nav.Animator_Grimace_Help = anim("Grimace_Help");
  nav.Animator_Pose_Ratio1 = anim("PoseBtn");
  nav.Animator_Pose_Ratio2 = anim("ZoomInBtn");
  nav.Animator_Pose_Ratio3 = anim("ZoomOutBtn");
  nav.Animator_Pose_Background = anim("Pose_Background");
  nav.RandomGrimaceAnimator = nav.Animator_Grimace_Random;
  nav.PullReference = w.findIncludingInactive("PullReference");
  nav.PullReferenceBackground = w.findIncludingInactive("PullReferenceBackground");
  // A tool slides from far enough that none of it is left on the screen.
  nav.AnimationDistance = 700;
  nav.CloseLampButton = button("CloseLampButton");
  nav.Bu_CloseSelfieButton = button("SelfieOutBtn");
  nav.Bu_CloseHelpButton = button("CloseHelpButton");

  Ref<MenusAnimationsManager> n = &nav;
  Ref<GameManagerScript> h = &hub;
  // The face reset button springs the face back and plays the character's reset.
  if (ui::Button* reset = button("Grimace_EraseAll")) {
    reset->onClick.add([h] { if (h) h->Reset(); }, "GameManagerScript.Reset");
    reset->onClick.add([n] { if (n) n->ResetAnimation(); }, "MenusAnimationsManager.ResetAnimation");
  }
  // The help shows the handles to pull until its close button is pressed.
  ObjRef closeHelp = w.findIncludingInactive("CloseHelpButton");
  if (ui::Button* help = button("Grimace_Help"))
    help->onClick.add([h, closeHelp] {
      if (h) h->ShowHandles = true;
      if (closeHelp) closeHelp->setActive(true);
    }, "GameManagerScript.ShowHandles = true + CloseHelpButton.SetActive(true)");
  if (nav.Bu_CloseHelpButton)
    nav.Bu_CloseHelpButton->onClick.add([h, closeHelp] {
      if (h) h->ShowHandles = false;
      if (closeHelp) closeHelp->setActive(false);
    }, "GameManagerScript.ShowHandles = false + CloseHelpButton.SetActive(false)");

  // A tap on the die at the cord's end throws the random grimace at once, a shortcut
  // beside the pull.
  if (ui::Button* die = button("RandomIcon"))
    die->onClick.add([h] { if (h) h->SetRandomPose(); }, "GameManagerScript.SetRandomPose");

  // The photo editor, as far as the choreography reaches it (the pose workshop's
  // buttons and the background are wired in pose.cpp).
  // Sharing hands the photo to another app, off the device: a grown-up answers the
  // grown-up check first (a wrong answer or a close shares nothing).
  if (ui::Button* share = button("ShareBtn"))
    share->onClick.add([h, &w] {
      if (GrownUpCheck* check = GrownUpCheck::find(w)) check->Ask([h] { if (h) h->Share(); });
    }, "GrownUpCheck.Ask(GameManagerScript.Share)");
}

}  // namespace mw
