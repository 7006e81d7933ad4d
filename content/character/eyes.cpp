#include <cmath>

#include "content/character/builders.h"
#include "content/eye_look_at.h"
#include "content/meshes/eyes.h"
#include "engine/physics/sphere_collider.h"

namespace mw {

// Each eye under its eye controller, which moves the whole eye over the face; the
// pupils look at "EyeTarget", the lids turn on their bones.
void addEyes(CharacterBuild& b) {
  World& w = b.w;
  const CharacterDef& d = b.d;
  CharacterRig& rig = *b.rig;
  const float eyeR = d.eyeSize;
  MeshPtr eyeball = share(buildEyeball(eyeR));
  MeshPtr irisMesh = share(buildIris(eyeR, d.pupilSize, d.iris));
  MeshPtr topLid = share(buildEyelid(eyeR, true, d.skin)), botLid = share(buildEyelid(eyeR, false, d.skin));
  MaterialPtr eyeMat = mat(ShaderKind::Toon, Color(1), "Eye"), lidMat = mat(ShaderKind::Toon, Color(1), "Eyelid");
  GameObject* eyeTarget = child(w, b.headParent, "EyeTarget", Vec3(0, d.eyeHeight, -3.2f));
  rig.eyeTarget = eyeTarget;
  int idCounter = 7;
  for (const auto& [left, sx, L] : kSides) {
    Vec3 en;
    Vec3 es = b.head.front(sx * d.eyeSpacing, d.eyeHeight, &en);
    Vec3 eyeC = es - en * (0.42f * eyeR);
    int topIdx = left ? 6 : 9, botIdx = left ? 7 : 10, eyeIdx = left ? 8 : 11;
    GameObject* eyeCtl = b.controllerObj(eyeIdx, eyeC, eyeR * 1.02f, ControllerKind::Eye);
    GameObject* eyeGroup = child(w, eyeCtl, L + "_Eye");
    eyeGroup->setLayer(kLayerDefault);
    eyeGroup->transform().setLocalScale(Vec3(1.f / (eyeR * 1.02f / 0.5f)));  // undo the handle's scale
    GameObject* ball = child(w, eyeGroup, left ? "Left_Eye_Collider" : "Right_Eye_Collider");
    ball->setLayer(kLayerEye);
    meshOn(ball, eyeball, eyeMat);
    ball->addComponent<SphereCollider>()->radius = eyeR;
    GameObject* pivot = child(w, eyeGroup, L + "_EyePivot");
    pivot->addComponent<EyeLookAt>()->target = eyeTarget;
    GameObject* pupil = child(w, pivot, L + "_Pupil", Vec3(0, 0, -eyeR));
    pupil->setTag("pupil");  // on the eyeball front
    pupil->setLayer(kLayerPupil);
    meshOn(pupil, irisMesh, eyeMat);
    pupil->addComponent<SphereCollider>()->radius = eyeR * d.pupilSize;
    (left ? rig.leftPupil : rig.rightPupil) = pupil;
    (left ? rig.leftEyeball : rig.rightEyeball) = ball;
    // eyelids: a pivot turned half round so the bone's turn closes the lid as the
    // controller goes toward the other lid
    for (int k = 0; k < 2; ++k) {
      bool top = k == 0;
      std::string nm = std::string("EyeLid_") + L + (top ? "_top" : "_bot");
      GameObject* lp = child(w, eyeGroup, nm + "_Pivot", Vec3(0), Vec3(0, 180, 0));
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
