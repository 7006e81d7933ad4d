// What the interface builders of a character scene share: the accents of the tools and a
// small kit that makes interface elements on the interface layer (anchored, stretched,
// images, icon buttons, sliced tables, texts), with pictures from the art cache.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "content/character/build_kit.h"
#include "content/ui_art.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace mw {

class Texture;

inline Color rgb(int r, int g, int b, float a = 1) {
  return Color(float(r) / 255.f, float(g) / 255.f, float(b) / 255.f, a);
}

// One accent per workshop (makeup pink, grimace purple, hair teal, pose blue) and the
// shared ones.
struct UiAccents {
  Color pink = rgb(240, 100, 160), purple = rgb(140, 100, 230), teal = rgb(40, 180, 190),
        orange = rgb(250, 150, 50), blue = rgb(70, 140, 240), grey = rgb(120, 120, 150), green = rgb(80, 190, 100);
};

struct UiKit {
  World& w;
  const UiAccents accent{};

  // A drawn-only picture of the art cache under "ui/<key>"; `make` is kept to make it again
  // when it is shown after its copies were let go, so it owns what it uses.
  std::shared_ptr<Texture> tex(const std::string& key, const std::function<Image()>& make);
  // An element anchored at `anchor` of its parent, `pos` from there, of `size`.
  GameObject* elem(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size);
  // An element filling its parent.
  GameObject* stretch(const std::string& name, GameObject* parent);
  ui::Image* image(GameObject* g, std::shared_ptr<Texture> t, Color c = Color(1));
  // A square button showing `icon` drawn in `accent`.
  GameObject* iconButton(const std::string& name, GameObject* parent, Icon icon, const Color& accent, Vec2 anchor,
                         Vec2 pos, float size = 180);
  // A sliced panel anchored at the bottom centre of its parent (a workshop's tool table).
  GameObject* table(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const Color& fill);
  ui::Text* text(GameObject* g, const std::string& s, int size, Color c = Color(0.2f, 0.16f, 0.3f, 1));
  // A text the player reads: the string table's text of `key` in the current language,
  // put in when the text starts (GetRightLanguageText).
  ui::Text* localText(GameObject* g, const std::string& key, int size, Color c = Color(0.2f, 0.16f, 0.3f, 1));
  // A pull cord hanging from the top of its parent, its top at `pos`: the handle `name`
  // (the cord picture, whose string stretches up to the top as it is pulled down) with its
  // grab point `grabName` near the knob, a control as big as the cord's reach.
  GameObject* pullCord(const std::string& name, const std::string& grabName, GameObject* parent, Vec2 pos,
                       const Color& knob, const std::string& artKey);
};

}  // namespace mw
