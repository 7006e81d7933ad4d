// What every character-scene builder shares: the scene being built (world, checked
// character file, head shape, the rig table once the head exists, the pieces later
// builders hang things on) and the few helpers they all use to make objects.
#pragma once
#include <memory>
#include <string>

#include "content/character_def.h"
#include "content/character_rig.h"
#include "content/character_scene.h"
#include "content/head_shape.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/core/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace mw {

MeshPtr share(Mesh m);
MaterialPtr mat(ShaderKind k, const Color& c, const std::string& name);
// A child object on its parent's layer (layer 0 at the root), at a local place and turn.
GameObject* child(World& w, GameObject* parent, const std::string& name, const Vec3& pos = Vec3(0),
                  const Vec3& euler = Vec3(0));
MeshRenderer* meshOn(GameObject* g, MeshPtr m, MaterialPtr material);
// A skinned renderer (blend shapes) with one material.
SkinnedMeshRenderer* skinnedOn(GameObject* g, MeshPtr m, MaterialPtr material);

// The character's two sides: its left is the screen's right (+x); "L" and "R" in names.
struct Side {
  bool left;
  float sx;
  std::string L;
};
inline const Side kSides[2] = {{true, 1.f, "L"}, {false, -1.f, "R"}};

// A character scene while it is being built. The builders fill it in scene order: the
// character root first, then the head with its rig, then the face rig.
struct CharacterBuild {
  World& w;
  const CharacterDef& d;
  // The same definition for what is made away from the build (content/load_ahead.h):
  // a job may outlive the build that asked for it.
  std::shared_ptr<const CharacterDef> def;
  HeadShape head;
  GameObject* character = nullptr;   // carries the animator (buildCharacterRoot)
  GameObject* headParent = nullptr;  // moved and tilted by the body poses (buildHeadRig)
  GameObject* headRoot = nullptr;    // "Head": carries the CharacterRig
  CharacterRig* rig = nullptr;
  GameObject* faceRig = nullptr;     // parent of the facial controllers (buildFaceRig)
  MaterialPtr handleMat;             // look of the controllers' handles
  MeshPtr handleMesh;
  GameObject* shower = nullptr;      // (buildShower)
  GameObject* templates = nullptr;   // inactive, cloned at run time (buildTemplates)

  CharacterBuild(World& world, const CharacterDef& definition)
      : w(world), d(definition), def(std::make_shared<const CharacterDef>(definition)), head(definition) {}

  // A facial controller `kControllerNames[index]` at its rest point under the face rig,
  // with its (hidden) handle sphere and collider, entered into the rig table.
  GameObject* controllerObj(int index, const Vec3& restPos, float radius, ControllerKind kind);
  // The rig table entry of the controller made last.
  ControllerLimits& last();
};

}  // namespace mw
