// A character's head as a flat picture, drawn from its own character file: the skull's
// width, height and jaw, its skin, cheeks, eyes and iris colour, eyebrows, nose and ear
// styles, mouth and lips, and its hair style and colour. The selection screen's buttons.
#pragma once

#include "content/character_def.h"
#include "engine/render/image.h"

namespace mw {

Image drawCharacterPortrait(const CharacterDef& d, int size);

}  // namespace mw
