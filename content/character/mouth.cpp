/*
 * Builds the controllers for the four mouth shapes, one per row of a small table, and gives each a
 * separate handle on the face rig. Both are placed by asking the head for its front surface at a
 * height and stepping out along the normal there, so they follow the curve of the face.
 */
#include "content/character/builders.h"
#include "engine/physics/sphere_collider.h"

namespace mw {

// The four mouth shapes, each moved by its own handle on the face.
void addMouthControllers(CharacterBuild& b) {
  World& w = b.w;
  const CharacterDef& d = b.d;
  Vec3 mouthN;
  Vec3 mouthP = b.head.front(0, d.mouthHeight, &mouthN);
  struct Shape { int index; const char* handle; Vec2 at; int mode; };
  const float hw = d.mouthWidth * 0.5f;
  const Shape shapes[] = {{1, "MouthHandle", {0, 0}, 1},
                          {2, "SmileHandle", {hw + 0.06f, 0.02f}, 2},
                          {3, "GrinHandle", {-(hw + 0.06f), 0.02f}, 3},
                          {4, "ZigzagHandle", {0, -0.2f}, 4}};
  for (auto& s : shapes) {
    GameObject* c = b.controllerObj(s.index, mouthP + mouthN * 0.1f, 0.06f, ControllerKind::Constraint);
    c->setTag("NoDrag");  // reached through its handle
    // Read right after controllerObj, while the last entry is still this shape's; the handle
    // fields below go into the same entry.
    ControllerLimits& cl = b.last();
    cl.MouthMode = s.mode;
    cl.SoundID = s.index == 1 ? 4 : -1;
    Vec3 hn;
    Vec3 hp = b.head.front(s.at.x, d.mouthHeight + s.at.y, &hn);
    GameObject* parent = child(w, b.faceRig, std::string(s.handle) + "Parent", hp + hn * 0.14f);
    parent->setLayer(kLayerHandles);
    GameObject* h = child(w, parent, s.handle);
    h->setLayer(kLayerHandles);
    meshOn(h, b.handleMesh, b.handleMat)->setEnabled(false);
    // The scale is 0.32, which brings the collider's local radius of 0.5 down to 0.16.
    h->transform().setLocalScale(Vec3(0.16f / 0.5f));
    h->addComponent<SphereCollider>()->radius = 0.5f;
    cl.handle = h;
    cl.handleParent = parent;
  }
}

}  // namespace mw
