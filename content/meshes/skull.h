// The skull of a character (the paintable surface, high and low polygon) and its
// unpainted skin picture.
#pragma once
#include <string>

#include "content/character_def.h"
#include "content/head_shape.h"
#include "engine/render/image.h"
#include "engine/core/mesh.h"

namespace mw {

// Grid resolution of the two skull meshes.
constexpr int kHighPolyCols = 80, kHighPolyRows = 60;
constexpr int kLowPolyCols = 36, kLowPolyRows = 26;

Mesh buildHeadMesh(const HeadShape& head, int cols, int rows, const std::string& name);
// The unpainted skin (the makeup paints on a copy): skin colour with blushed cheeks.
Image buildSkinImage(const CharacterDef& d, const HeadShape& head, int size);

}  // namespace mw
