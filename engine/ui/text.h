// An interface text: UTF-8, laid out in its rectangle with line breaks and word wrap,
// aligned upper/middle/lower by left/center/right, drawn from its font's glyph atlas.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace mw::ui {

enum class HorizontalWrap { Wrap = 0, Overflow = 1 };

// One laid-out glyph in the text's local space.
struct PlacedGlyph {
  uint32_t codepoint = 0;
  const Glyph* glyph = nullptr;
  Vec2 min{0, 0}, max{0, 0};  // quad corners (empty for spaces)
  int line = 0;
};

class Text : public Graphic {
  MW_COMPONENT(Text)
 public:
  Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }
  int fontSize = 40;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
  float lineSpacing = 1;

  void setText(std::string t) { text_ = std::move(t); }
  const std::string& text() const { return text_; }
  // "" = the default font.
  void setFont(const std::string& path);
  const std::string& fontPath() const { return fontPath_; }
  Font* font();

  // Glyphs placed in the current rectangle; lines() their count.
  std::vector<PlacedGlyph> layout();
  int lineCount();
  // Width of the text on one line, in canvas units.
  float preferredWidth();

  void populate(UiMesh& out) override;
  Texture* drawTexture() override;
  void describe(Describer& d) override;

 private:
  std::string text_;
  std::string fontPath_;
  std::shared_ptr<Font> font_;
  int lines_ = 0;
};

}  // namespace mw::ui
