// CharacterRig: on the head root of a character scene, the table of the face rig as the
// builder made it: for every facial controller its limits, the bone it drives, its
// reference point and flags, so the face components can be attached with these values.
// It also names the other scene pieces that later components are wired to.
#pragma once
#include <string>
#include <vector>

#include "content/character_def.h"
#include "engine/core/describe.h"
#include "engine/render/material.h"

namespace mw {

// What kind of component a controller gets.
enum class ControllerKind { Bone = 0, Constraint = 1, Eye = 2 };

struct ControllerLimits {
  std::string name;            // the controller object's name ("NoseController")
  ControllerKind kind = ControllerKind::Bone;
  AxisLimits limits;           // local limits (minX .. maxZ)
  Ref<GameObject> controller;  // the controller object (rest at local 0, 0, 0)
  Ref<GameObject> bone;        // Bone: the bone it drives; empty otherwise
  Ref<GameObject> offsetObj;   // Bone with rotation, ears: the point the bone turns to
  bool rotation = false, EyeLid = false, isNose = false, LeftEar = false, RightEar = false;
  int SoundID = -1;            // 0 ear, 1 nose, 2 eyelid, 3 eyebrow, 4 mouth; -1 none
  int ControllerID = 0;        // test keys of bone controllers (6..12), 0 none
  int MouthMode = 0;           // constraint: 1 mouth, 2 smile, 3 grin, 4 zigzag, 5 eyebrow
  Ref<GameObject> handle;      // mouth shapes: the handle that moves it ("MouthHandle")
  Ref<GameObject> handleParent;  // its parent ("MouthHandleParent")
};

class CharacterRig : public Component {
  MW_COMPONENT(CharacterRig)
 public:
  std::string characterKey;
  int CharacterID = 0;
  std::vector<ControllerLimits> controllers;  // face-snapshot order (14)
  // the eyes' random look (on "EyeTarget") and the eyelids' closed heights
  AxisLimits eyeTargetLimits;
  float top_Y = 0, bot_Y = 0;
  // layers used by the scene
  int handlesLayer = 8, hairLayer = 9, paintLayer = 10, pupilLayer = 11, eyeLayer = 12, mouthLayer = 13;
  // pieces later components are wired to
  Ref<GameObject> character;   // carries the head's animation state machine
  Ref<GameObject> headParent;  // HairSystemScript.HeadParent, the camera rig's reference
  Ref<GameObject> headMesh;    // the skinned head renderer (high/low polygon)
  Ref<GameObject> hair;
  std::vector<Ref<GameObject>> hairZones;
  Ref<GameObject> mouthCollider;
  std::vector<Ref<GameObject>> mouthMasks;  // mask order: mouth, smile, grin, zigzag
  Ref<GameObject> eyeTarget;   // "EyeTarget", the random glance, under "EyeTargetParent"
  Ref<GameObject> lookTarget;  // "LookTarget", the hub's look target
  Ref<GameObject> leftPupil, rightPupil, leftEyeball, rightEyeball;
  Ref<GameObject> washSphere, washSphereTemplate, washSphereSpawn, washSphereContainer;
  Ref<GameObject> bubbleTemplate;
  Ref<GameObject> background3D, storeBg, backgroundSprite;
  Ref<GameObject> lightOverlay;
  std::vector<float> workshopDestinations;  // backdrop x per workshop index
  // hair materials by colour name, in bottle order (blond … redBlack)
  std::vector<MaterialPtr> hairMaterials;
  std::vector<Color> bottleColours;
  MeshPtr highPoly, lowPoly;
  MaterialPtr paintMaterial, backdropPictureMaterial, lightMaterial;
  std::vector<std::shared_ptr<class Texture>> backgrounds;  // pictures cycled in the pose workshop

  const ControllerLimits* find(const std::string& name) const;
  void describe(Describer& d) override;
};

}  // namespace mw
