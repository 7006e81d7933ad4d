#include "content/character/builders.h"
#include "content/meshes/skull.h"
#include "content/art_cache.h"
#include "content/load_ahead.h"
#include "platform/files.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/paint_surface.h"
#include "engine/render/texture.h"

namespace mw {

void addSkull(CharacterBuild& b) {
  World& w = b.w;
  const CharacterDef& d = b.d;
  CharacterRig& rig = *b.rig;
  auto headMeshOf = [def = b.def](int cols, int rows, std::string name) {
    return [def, cols, rows, name] { return buildHeadMesh(HeadShape(*def), cols, rows, name); };
  };
  rig.highPoly = preparedMesh(d.key + "/HighPoly", headMeshOf(kHighPolyCols, kHighPolyRows, d.key + "_HighPoly"));
  rig.lowPoly = preparedMesh(d.key + "/LowPoly", headMeshOf(kLowPolyCols, kLowPolyRows, d.key + "_LowPoly"));
  GameObject* headMesh = child(w, b.headRoot, "HeadMesh");
  headMesh->setLayer(kLayerPaint);
  // The unpainted skin follows from the character's file alone.
  Image skin = preparedImage("skin/" + d.key, [def = b.def] {
    auto draw = [&def] { return buildSkinImage(*def, HeadShape(*def), 512); };
    std::string source;
    if (!files::readWhole(def->file, files::kMiB, source)) return drawnArt(draw);
    return cachedArt("skin/" + def->key, source, draw);
  });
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
