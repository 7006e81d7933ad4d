#include "content/character/builders.h"
#include "content/meshes/skull.h"
#include "content/art_cache.h"
#include "platform/files.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/paint_surface.h"
#include "engine/render/texture.h"

namespace mw {

void addSkull(CharacterBuild& b) {
  World& w = b.w;
  const CharacterDef& d = b.d;
  CharacterRig& rig = *b.rig;
  rig.highPoly = share(buildHeadMesh(b.head, kHighPolyCols, kHighPolyRows, d.key + "_HighPoly"));
  rig.lowPoly = share(buildHeadMesh(b.head, kLowPolyCols, kLowPolyRows, d.key + "_LowPoly"));
  GameObject* headMesh = child(w, b.headRoot, "HeadMesh");
  headMesh->setLayer(kLayerPaint);
  // The unpainted skin follows from the character's file alone.
  std::string source;
  if (!files::readWhole(d.file, files::kMiB, source)) source.clear();
  Image skin = source.empty() ? drawnArt([&] { return buildSkinImage(d, b.head, 512); })
                              : cachedArt("skin/" + d.key, source, [&] { return buildSkinImage(d, b.head, 512); });
  auto skinTex = Texture::fromImage(std::move(skin));
  skinTex->name = d.key + "_Skin";
  rig.paintMaterial = mat(ShaderKind::Toon, Color(1), "Paint");
  rig.paintMaterial->setMainTexture(skinTex);
  rig.paintMaterial->setInt("_isEraser", 0);
  skinnedOn(headMesh, rig.highPoly, rig.paintMaterial);
  headMesh->addComponent<MeshCollider>()->sharedMesh = rig.highPoly;
  // the makeup paints on the head's own copy of its skin; the skin goes once round the
  // head in u, so a print at the back continues across the seam
  headMesh->addComponent<PaintSurface>()->setUp(rig.paintMaterial, rig.highPoly, true);
  rig.headMesh = headMesh;
}

}  // namespace mw
