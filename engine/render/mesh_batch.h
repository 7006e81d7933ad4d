// One draw for many small objects of one look (foam bubbles, confetti …): every frame
// the meshes of the source renderers that are on active objects are merged, in world
// space, into one mesh drawn with this renderer's materials; each source's colour
// ("_Color" × "_TintColor" of its own material) goes into its vertices. The sources'
// own renderers are switched off by the batch so nothing is drawn twice. Put the batch
// on an object at the world origin with no rotation or scale.
#pragma once
#include <functional>
#include <vector>

#include "engine/render/drawable.h"

namespace mw {

class MeshBatch : public Drawable {
  MW_COMPONENT(MeshBatch)
 public:
  // Lists the source renderers (called once per frame; fill the vector, it is reused).
  std::function<void(std::vector<Drawable*>&)> sources;

  MeshPtr meshToDraw() override;
  // Sources merged into the last built mesh.
  int batchedCount() const { return batched_; }
  void describe(Describer& d) override;

 private:
  MeshPtr mesh_ = std::make_shared<Mesh>();
  std::vector<Drawable*> list_;
  long builtFrame_ = -1;
  int batched_ = 0;
};

}  // namespace mw
