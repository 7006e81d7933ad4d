/*
 * Makes the mouth and eyebrow surfaces, then the controllers that a finger drags. Both entry
 * points hang their objects on headRoot and write to the rig table, so the head must exist first.
 * The part builders each add their own controllers, and addFaceRig sorts the table once they are
 * done.
 */
#include "content/character/builders.h"
#include "content/load_ahead.h"
#include "content/mesh_builder.h"
#include "content/meshes/brows.h"
#include "content/meshes/mouth.h"
#include "engine/physics/box_collider.h"

namespace mw {

namespace {

// One controller for both eyebrows.
void addBrowController(CharacterBuild& b) {
  const CharacterDef& d = b.d;
  Vec3 n;
  Vec3 browP = b.head.front(0, d.eyeHeight + d.eyeSize + d.browLift + 0.02f, &n);
  b.controllerObj(0, browP + n * 0.12f, 0.09f, ControllerKind::Constraint);
  // last() means the controller made just before, so these lines must directly follow
  // controllerObj.
  b.last().MouthMode = 5;
  b.last().SoundID = 3;
}

}  // namespace

// Mouth and eyebrows: blend shapes driven by the ten parameters.
void addFaceSurfaces(CharacterBuild& b) {
  World& w = b.w;
  const CharacterDef& d = b.d;
  // The jobs hold the shared definition and build their own HeadShape, since a reference into b
  // could dangle once the build is over.
  MeshPtr mouth = preparedMesh(d.key + "/Mouth", [def = b.def] { return buildMouth(*def, HeadShape(*def)); });
  MeshPtr brows = preparedMesh(d.key + "/Eyebrows", [def = b.def] { return buildEyebrows(*def, HeadShape(*def)); });
  skinnedOn(child(w, b.headRoot, "Mouth"), mouth, mat(ShaderKind::Toon, Color(1), "Mouth"));
  skinnedOn(child(w, b.headRoot, "Eyebrows"), brows, mat(ShaderKind::Toon, Color(1), "Eyebrows"));
  Vec3 mouthN;
  Vec3 mouthP = b.head.front(0, d.mouthHeight, &mouthN);
  GameObject* mouthCol = child(w, b.headRoot, "MouthCollider", mouthP + mouthN * 0.03f);
  mouthCol->setLayer(kLayerMouth);
  // Turns the box to the face's slope, so its thin 0.12 side lies along the normal.
  mouthCol->transform().setLocalRotation(lookRotation(-mouthN));
  mouthCol->addComponent<BoxCollider>()->size = Vec3(d.mouthWidth * 1.35f, 0.34f, 0.12f);
  b.rig->mouthCollider = mouthCol;
}

// Controllers at their rest points (local 0, 0, 0 is the rest face).
void addFaceRig(CharacterBuild& b) {
  b.handleMesh = share(buildSphere(0.5f, 16, 12, "Handle"));
  b.handleMat = mat(ShaderKind::Unlit, Color(1.0f, 0.85f, 0.2f, 1), "Handle");
  b.faceRig = child(b.w, b.headRoot, "FaceRig");

  addBrowController(b);
  addMouthControllers(b);
  addNose(b);
  addEyes(b);
  addEars(b);

  // keep the table in face-snapshot order
  CharacterRig& rig = *b.rig;
  // Builders add entries out of order: the eyes make 8, 6, 7, 11, 9, 10, which become 6 to 11
  // here. An entry whose name is not in kControllerNames is dropped, and references obtained from
  // last() do not survive the replacement.
  std::vector<ControllerLimits> ordered;
  for (const char* nm : kControllerNames)
    for (auto& c : rig.controllers)
      if (c.name == nm) ordered.push_back(c);
  rig.controllers = std::move(ordered);
}

}  // namespace mw
