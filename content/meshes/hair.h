// The hair of a character by its style, and the hair colours: a flat colour per name,
// and the two striped pictures.
#pragma once
#include <string>

#include "content/character_def.h"
#include "content/head_shape.h"
#include "engine/render/image.h"
#include "engine/core/mesh.h"

namespace mw {

// Head space.
Mesh buildHair(const CharacterDef& d, const HeadShape& head);

Color hairColour(const std::string& name);
Image buildHairImage(const std::string& name, int size);  // white for flat colours

}  // namespace mw
