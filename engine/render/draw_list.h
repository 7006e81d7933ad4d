// What one camera draws, worked out without GL: the drawables and particle systems of a
// world, culled to the camera's layers and view volume, split into opaque surfaces (by
// render queue, sorting order, then front to back; the background queues after all the
// others) and transparent ones (by queue, order, then back to front). The GL device draws
// the lists as they come.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/mathutil.h"
#include "engine/core/mesh.h"

namespace mw {

class World;
class Drawable;
class Material;
class ParticleSystem;

// A mesh's object-space bounds, for culling.
struct MeshBounds {
  Vec3 lo{0}, hi{0};
};

struct DrawItem {
  Drawable* owner = nullptr;  // null for particles
  MeshPtr mesh;
  ParticleSystem* particles = nullptr;
  Material* mat = nullptr;
  Mat4 model{1};
  int queue = 0;
  int order = 0;
  float dist = 0;  // along the camera's forward axis
  size_t seq = 0;  // gathering order: ties keep it
};

struct DrawList {
  std::vector<DrawItem> opaque, transparent;
  bool empty() const { return opaque.empty() && transparent.empty(); }
};

// The camera as the list needs it.
struct DrawView {
  Mat4 viewProj{1};
  Vec3 position{0};
  Vec3 forward{0, 0, 1};  // unit
  uint32_t cullingMask = 0xffffffffu;
};

// True when the box [lo, hi] under mvp lies wholly outside one side of the view volume.
bool outsideView(const Mat4& mvp, const Vec3& lo, const Vec3& hi);

// The enabled drawables and particle systems of the world's active objects.
void gatherDrawables(World& w, std::vector<Drawable*>& drawables, std::vector<ParticleSystem*>& emitters);

// Gives the bounds of a mesh about to be drawn (the GL device uploads it on the way);
// null for a mesh that cannot be drawn.
using MeshBoundsFn = std::function<const MeshBounds*(const MeshPtr&)>;

// The camera's sorted lists. A drawable is drawn once per material; a blended material
// whose colour alpha is 0 changes no pixel and is left out, as are empty meshes, meshes
// wholly off screen and empty particle systems.
DrawList buildDrawList(const std::vector<Drawable*>& drawables, const std::vector<ParticleSystem*>& emitters,
                       const DrawView& view, const MeshBoundsFn& boundsOf);
void sortDrawList(DrawList& list);

}  // namespace mw
