// A line of text as a picture of its own, drawn straight from a font file: outline fonts
// at the asked pixel height in one colour, colour bitmap fonts (emoji) in their own
// colours, scaled from the nearest size the font holds. For pictures made once (the
// stickers), not for interface texts, which go through Font's atlas.
#pragma once
#include <string>

#include "engine/core/mathutil.h"
#include "engine/render/image.h"

namespace mw::ui {

// The text's glyphs side by side on a transparent picture `height` pixels tall (rows from
// the bottom, as Image has them), as wide as the text; plain glyphs take `colour`. An
// empty picture and `error` set when the font does not open or holds none of the text.
Image glyphPicture(const std::string& fontPath, const std::u32string& text, int height, const Color& colour,
                   std::string* error = nullptr);

}  // namespace mw::ui
