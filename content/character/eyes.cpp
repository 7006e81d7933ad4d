#include <cmath>

#include "content/character/builders.h"
#include "content/eye_look_at.h"
#include "content/meshes/eyes.h"
#include "engine/physics/sphere_collider.h"
#include "game/face/EyeLidDown_AdjustHeight.h"
#include "game/face/EyeParentHandle.h"
#include "game/face/SmoothDamping.h"

namespace mw {

// Each eye under its eye controller, which moves the whole eye over the face; the lids
// turn on their bones. How an eye looks: its aim turns at once toward what it looks at
// (EyeLookAt) and the iris's pivot follows the aim smoothly (SmoothDamping). The pupil
// that a finger grabs is a marker one unit in front of the iris (the pupil drag puts it
// at the eyeball point under the finger plus (0, 0, -1)), with its collider back on the
// iris; the aim turns to the marker while it is dragged, the marker follows the iris
// otherwise.
void addEyes(CharacterBuild& b) {
  World& w = b.w;
  const CharacterDef& d = b.d;
  CharacterRig& rig = *b.rig;
  const float eyeR = d.eyeSize;
  MeshPtr eyeball = share(buildEyeball(eyeR));
  MeshPtr irisMesh = share(buildIris(eyeR, d.pupilSize, d.iris));
  MeshPtr topLid = share(buildEyelid(eyeR, true, d.skin)), botLid = share(buildEyelid(eyeR, false, d.skin));
  MaterialPtr eyeMat = mat(ShaderKind::Toon, Color(1), "Eye"), lidMat = mat(ShaderKind::Toon, Color(1), "Eyelid");
  // The random glance moves "EyeTarget" around its holder's origin, the point the eyes
  // look at at rest; the hub's look target, which a dragged controller pulls toward
  // itself, is an object of its own beside it, so a drag never pins the glance.
  const Vec3 ahead(0, d.eyeHeight, -3.2f);
  GameObject* holder = child(w, b.headParent, "EyeTargetParent", ahead);
  GameObject* eyeTarget = child(w, holder, "EyeTarget");
  rig.eyeTarget = eyeTarget;
  rig.lookTarget = child(w, b.headParent, "LookTarget", ahead);
  int idCounter = 7;
  for (const auto& [left, sx, L] : kSides) {
    Vec3 en;
    Vec3 es = b.head.front(sx * d.eyeSpacing, d.eyeHeight, &en);
    Vec3 eyeC = es - en * (0.42f * eyeR);
    int topIdx = left ? 6 : 9, botIdx = left ? 7 : 10, eyeIdx = left ? 8 : 11;
    GameObject* eyeCtl = b.controllerObj(eyeIdx, eyeC, eyeR * 1.02f, ControllerKind::Eye);
    GameObject* eyeGroup = child(w, eyeCtl, L + "_Eye");
    eyeGroup->setLayer(kLayerDefault);
    eyeGroup->addComponent<EyeParentHandle>();
    eyeGroup->transform().setLocalScale(Vec3(1.f / (eyeR * 1.02f / 0.5f)));  // undo the handle's scale
    GameObject* ball = child(w, eyeGroup, left ? "Left_Eye_Collider" : "Right_Eye_Collider");
    ball->setLayer(kLayerEye);
    meshOn(ball, eyeball, eyeMat);
    ball->addComponent<SphereCollider>()->radius = eyeR;
    GameObject* aim = child(w, eyeGroup, L + "_EyeAim");
    GameObject* pivot = child(w, eyeGroup, L + "_EyePivot");
    auto* follow = pivot->addComponent<SmoothDamping>();
    follow->target = aim;
    follow->damping = 14.f;
    GameObject* iris = child(w, pivot, L + "_Iris", Vec3(0, 0, -eyeR));  // on the eyeball front
    meshOn(iris, irisMesh, eyeMat);
    GameObject* pupil = child(w, eyeGroup, L + "_Pupil", Vec3(0, 0, -eyeR - 1.f));
    pupil->setTag("pupil");
    pupil->setLayer(kLayerPupil);
    auto* grab = pupil->addComponent<SphereCollider>();
    grab->radius = eyeR * std::max(d.pupilSize, 0.45f);
    grab->center = Vec3(0, 0, 1);
    auto* look = aim->addComponent<EyeLookAt>();
    look->target = eyeTarget;
    look->dragTarget = rig.lookTarget;
    look->pupil = pupil;
    look->iris = iris;
    look->eyeball = ball;
    look->eyeRadius = eyeR;
    (left ? rig.leftPupil : rig.rightPupil) = pupil;
    (left ? rig.leftEyeball : rig.rightEyeball) = ball;
    // eyelids: a pivot turned half round so the bone's turn closes the lid as the
    // controller goes toward the other lid
    for (int k = 0; k < 2; ++k) {
      bool top = k == 0;
      std::string nm = std::string("EyeLid_") + L + (top ? "_top" : "_bot");
      GameObject* lp = child(w, eyeGroup, nm + "_Pivot", Vec3(0), Vec3(0, 180, 0));
      // the lids stay at their eyeball's height whatever moves the eye
      lp->addComponent<EyeLidDown_AdjustHeight>()->BoneParent = ball;
      GameObject* bone = child(w, lp, nm + "_Bone");
      meshOn(child(w, bone, nm, Vec3(0), Vec3(0, 180, 0)), top ? topLid : botLid, lidMat);
      float edge = glm::radians(top ? kTopLidEdgeDeg : kBotLidEdgeDeg);
      Vec3 edgeP = eyeC + Vec3(0, std::sin(edge), -std::cos(edge)) * (eyeR * 1.18f);
      b.controllerObj(top ? topIdx : botIdx, edgeP, 0.07f, ControllerKind::Bone);
      ControllerLimits& cl = b.last();
      cl.bone = bone;
      cl.rotation = true;
      cl.EyeLid = true;
      cl.SoundID = 2;
      cl.ControllerID = idCounter++;
    }
  }
}

}  // namespace mw
