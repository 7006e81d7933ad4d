#include "content/character/builders.h"
#include "content/ear_flap.h"
#include "content/meshes/ears.h"
#include "engine/physics/sphere_collider.h"

namespace mw {

// The bone turns toward its controller, which sits on the ear.
void addEars(CharacterBuild& b) {
  World& w = b.w;
  const CharacterDef& d = b.d;
  for (const auto& [left, sx, L] : kSides) {
    Vec3 dir = glm::normalize(Vec3(sx, d.earHeight / d.headHeight, 0.08f));
    Vec3 base = b.head.point(dir) * 0.97f;
    // the left ear's pivot is turned half round so both ears lift as their controller rises
    GameObject* pivot = child(w, b.headRoot, L + "_Ear_Pivot", base, left ? Vec3(0, 180, 0) : Vec3(0));
    GameObject* bone = child(w, pivot, L + "_Ear_Bone");
    GameObject* earObj = child(w, bone, L + "_Ear", Vec3(0), left ? Vec3(0, 180, 0) : Vec3(0));
    meshOn(earObj, share(buildEar(d, left)), mat(ShaderKind::Toon, Color(1), "Ear"));
    // The ear is part of the face: a press on it is no swipe, so its controller can be
    // picked up like the nose (the carousel only starts swipes off the face).
    earObj->setLayer(kLayerPaint);
    earObj->addComponent<SphereCollider>()->radius = d.earSize * 0.6f;
    GameObject* c = b.controllerObj(left ? 12 : 13, base + Vec3(sx * 0.12f, 0, 0), d.earSize * 0.55f,
                                    ControllerKind::Bone);
    ControllerLimits& cl = b.last();
    cl.bone = bone;
    cl.offsetObj = c;
    cl.rotation = true;
    cl.LeftEar = left;
    cl.RightEar = !left;
    cl.SoundID = 0;
    cl.ControllerID = left ? 11 : 12;
    // the ear itself follows through: a bigger flap and a turn on top of the bone's tilt
    auto* flap = earObj->addComponent<EarFlap>();
    flap->controller = c;
    flap->left = left;
    flap->minX = cl.limits.minX;
    flap->maxX = cl.limits.maxX;
    flap->minY = cl.limits.minY;
    flap->maxY = cl.limits.maxY;
    flap->restRotation = earObj->transform().localRotation();
    // an ear that already points up (or hangs down) has less room that way before it
    // hides in the hair or lies on the cheek
    switch (d.earStyle) {
      case EarStyle::Pointy: flap->flapUpDeg = 10.f; flap->flapDownDeg = 30.f; break;
      case EarStyle::Floppy: flap->flapUpDeg = 30.f; flap->flapDownDeg = 12.f; break;
      case EarStyle::Round: flap->flapUpDeg = 20.f; flap->flapDownDeg = 28.f; break;
    }
  }
}

}  // namespace mw
