/*
 * Turns a UTF-8 string into glyph quads inside the object's rectangle. Glyph metrics are held at
 * Font::kBaseSize and scaled by fontSize over that size. layout() does the breaking and aligning
 * afresh on each call, and both drawing and line counting run it, so they agree; populate() then
 * maps the placed glyphs to the font's atlas, which drawTexture() hands out.
 */
#include "engine/ui/text.h"

#include <algorithm>

#include "engine/core/describe.h"
#include "engine/ui/utf8.h"

namespace mw::ui {

void Text::setFont(const std::string& path) {
  fontPath_ = path;
  font_ = Font::get(path);
}

Font* Text::font() {
  // Loaded on first use, and tried again on later calls for as long as there is no font.
  if (!font_) font_ = Font::get(fontPath_);
  return font_.get();
}

Texture* Text::drawTexture() {
  Font* f = font();
  return f ? f->texture() : nullptr;
}

float Text::preferredWidth() {
  Font* f = font();
  if (!f || !f->valid()) return 0;
  float s = float(fontSize) / float(Font::kBaseSize), w = 0, best = 0;
  for (uint32_t cp : utf8Decode(text_)) {
    if (cp == '\n') {
      // Only hard breaks end a line here, so the result is the widest line before any wrapping.
      best = std::max(best, w);
      w = 0;
      continue;
    }
    if (const Glyph* g = f->glyph(cp)) w += g->advance * s;
  }
  return std::max(best, w);
}

std::vector<PlacedGlyph> Text::layout() {
  std::vector<PlacedGlyph> out;
  lines_ = 0;
  Font* f = font();
  if (!f || !f->valid() || text_.empty()) return out;
  Rect r = rectTransform()->rect();
  float s = float(fontSize) / float(Font::kBaseSize);
  // A rectangle without width turns wrapping off; otherwise each character would end up on its own
  // line.
  bool wrap = horizontalOverflow == HorizontalWrap::Wrap && r.width > 0;

  // Break into lines of code points: hard breaks at '\n', soft breaks at the last space
  // that fits; a word wider than the line is cut between characters.
  struct Item {
    uint32_t cp;
    const Glyph* g;
    float adv;
  };
  std::vector<std::vector<Item>> lines(1);
  float lineW = 0;
  int lastSpace = -1;
  for (uint32_t cp : utf8Decode(text_)) {
    if (cp == '\r') continue;
    if (cp == '\n') {
      lines.emplace_back();
      lineW = 0;
      lastSpace = -1;
      continue;
    }
    if (cp == '\t') cp = ' ';
    const Glyph* g = f->glyph(cp);
    float adv = g ? g->advance * s : 0;
    auto& line = lines.back();
    // Spaces never start a new line, they may hang over the edge, and a first character wider than
    // the rectangle stays where it is. With advances of 10 and a width of 40, "aa bb" overflows at
    // the last b: the first b is carried over, giving "aa" and "bb".
    if (wrap && cp != ' ' && lineW + adv > r.width + 1e-3f && !line.empty()) {
      std::vector<Item> carry;
      if (lastSpace >= 0) {
        carry.assign(line.begin() + lastSpace + 1, line.end());
        line.resize(size_t(lastSpace));  // the breaking space goes
      }
      lines.push_back(std::move(carry));
      lineW = 0;
      for (auto& it : lines.back()) lineW += it.adv;
      lastSpace = -1;
    }
    // Fetched again because push_back may have moved the lines, leaving the reference above
    // dangling.
    auto& cur = lines.back();
    if (cp == ' ') lastSpace = int(cur.size());
    cur.push_back({cp, g, adv});
    lineW += adv;
  }

  float lh = f->lineHeight() * s * lineSpacing;
  float asc = f->ascender() * s;
  // The first line takes ascender minus descender, each further one a line step: 3 lines with a
  // step of 48, ascender 38 and descender -10 need 96 + 48 = 144. In a height of 200, middle
  // alignment then starts 28 below the top edge.
  float total = lh * float(lines.size() - 1) + (f->ascender() - f->descender()) * s;
  float top = r.y + r.height - (r.height - total) * anchorDown(alignment);
  float ax = anchorX(alignment);
  for (size_t li = 0; li < lines.size(); ++li) {
    auto& line = lines[li];
    float w = 0;
    for (auto& it : line) w += it.adv;
    // Trailing spaces do not push a centred or right-aligned line.
    for (size_t k = line.size(); k > 0 && line[k - 1].cp == ' '; --k) w -= line[k - 1].adv;
    float x = r.x + (r.width - w) * ax;
    float baseline = top - asc - lh * float(li);
    for (auto& it : line) {
      PlacedGlyph p;
      p.codepoint = it.cp;
      p.glyph = it.g;
      p.line = int(li);
      if (it.g && it.g->width > 0 && it.g->height > 0) {
        // bearingY reaches from the baseline up to the bitmap's top, so a bearing of 20 with a
        // height of 26 puts the bottom 6 base units below the baseline.
        p.min = Vec2(x + it.g->bearingX * s, baseline + (it.g->bearingY - float(it.g->height)) * s);
        p.max = p.min + Vec2(float(it.g->width), float(it.g->height)) * s;
      } else {
        p.min = p.max = Vec2(x, baseline);
      }
      out.push_back(p);
      x += it.adv;
    }
  }
  lines_ = int(lines.size());
  return out;
}

int Text::lineCount() {
  // lines_ is only as fresh as the last layout, so one is run first; empty text gives 0.
  layout();
  return lines_;
}

void Text::populate(UiMesh& out) {
  Color c = drawColor();
  std::vector<PlacedGlyph> placed = layout();
  // The atlas as it is once this text's glyphs are in: it grows taller as glyphs come.
  Font* f = font();
  const float invW = 1.0f / float(Font::kAtlasSize);
  const float invH = 1.0f / float(std::max(1, f ? f->atlasHeight() : Font::kAtlasSize));
  for (const PlacedGlyph& p : placed) {
    const Glyph* g = p.glyph;
    // Such glyphs have already moved the pen in layout() and need no quad.
    if (!g || !g->inAtlas) continue;
    // Atlas rows run top-down: the quad's bottom edge samples the bitmap's last row.
    Vec2 uvBottomLeft(float(g->atlasX) * invW, float(g->atlasY + g->height) * invH);
    Vec2 uvTopRight(float(g->atlasX + g->width) * invW, float(g->atlasY) * invH);
    out.addQuad(p.min, p.max, uvBottomLeft, uvTopRight, c);
  }
}

void Text::describe(Describer& d) {
  describeGraphic(d);
  d.field("text", text_).field("fontSize", fontSize).field("alignment", alignment);
  d.op("setText", 1, [this](const Json& a) {
    if (!a.empty() && a[0].is_string()) setText(a[0].get<std::string>());
  });
}

}  // namespace mw::ui
