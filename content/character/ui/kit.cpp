#include "content/character/ui/kit.h"

#include "content/art_cache.h"
#include "content/character/ui/cord_string.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "game/settings/GetRightLanguageText.h"

namespace mw {

std::shared_ptr<Texture> UiKit::tex(const std::string& key, const std::function<Image()>& make) {
  return artTexture("ui/" + key, make, true);  // drawn only
}

GameObject* UiKit::elem(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject* g = w.createObject(name, parent);
  g->setLayer(kLayerUI);
  auto* rt = g->addComponent<ui::RectTransform>();
  // Both anchors are the same point, so the size delta is the element's real size and does not
  // change with the parent.
  rt->setAnchors(anchor, anchor);
  rt->setSizeDelta(size);
  rt->setAnchoredPosition(pos);
  return g;
}

GameObject* UiKit::stretch(const std::string& name, GameObject* parent) {
  GameObject* g = w.createObject(name, parent);
  g->setLayer(kLayerUI);
  g->addComponent<ui::RectTransform>()->stretchToParent();
  return g;
}

ui::Image* UiKit::image(GameObject* g, std::shared_ptr<Texture> t, Color c) {
  auto* im = g->addComponent<ui::Image>();
  // Without a texture the image gets no sprite and shows as a plain area of its colour, as the
  // loading overlay uses it.
  if (t) im->setSprite(t);
  im->color = c;
  return im;
}

GameObject* UiKit::iconButton(const std::string& name, GameObject* parent, Icon icon, const Color& accent, Vec2 anchor,
                              Vec2 pos, float size) {
  GameObject* g = elem(name, parent, anchor, pos, Vec2(size));
  // The picture is drawn at 192 whatever the button's size, so size is not part of the key.
  image(g, tex(std::string(iconName(icon)) + std::to_string(int(accent.r * 255)) + std::to_string(int(accent.g * 255)) +
                   std::to_string(int(accent.b * 255)),
               [icon, accent = accent] { return drawIcon(icon, 192, accent); }));
  g->addComponent<ui::Button>();
  return g;
}

GameObject* UiKit::table(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const Color& fill) {
  GameObject* g = elem(name, parent, Vec2(0.5f, 0), pos, size);
  auto t = tex("panel" + std::to_string(int(fill.r * 255)) + std::to_string(int(fill.g * 255)),
               [fill = fill] { return drawPanel(256, 128, fill, Color(1, 1, 1, 1)); });
  auto* im = g->addComponent<ui::Image>();
  // The 40 wide borders keep their shape when the panel is stretched; of the 256 by 128 picture,
  // the middle 176 by 48 takes up the difference.
  im->setSprite(ui::Sprite::create(t, {}, Vec4(40, 40, 40, 40)));
  im->type = ui::ImageType::Sliced;
  return g;
}

ui::Text* UiKit::text(GameObject* g, const std::string& s, int size, Color c) {
  auto* t = g->addComponent<ui::Text>();
  t->setText(s);
  t->fontSize = size;
  t->alignment = ui::TextAnchor::MiddleCenter;
  t->color = c;
  return t;
}

ui::Text* UiKit::localText(GameObject* g, const std::string& key, int size, Color c) {
  ui::Text* t = text(g, "", size, c);
  auto* l = g->addComponent<GetRightLanguageText>();
  l->ThisText = t;
  l->TextID = key;
  return t;
}

GameObject* UiKit::pullCord(const std::string& name, const std::string& grabName, GameObject* parent, Vec2 pos,
                            const Color& knob, const std::string& artKey) {
  GameObject* cord = elem(name, parent, Vec2(0.5f, 1), pos, Vec2(120, 420));
  cord->getComponent<ui::RectTransform>()->setPivot(Vec2(0.5f, 1));  // it hangs, and swings, from its top
  // The string and the handle take no touch themselves: the press that takes the cord is
  // one within reach of its grab point (below).
  image(cord, tex(artKey, [knob = knob] { return drawPullCord(120, 420, knob); }))->raycastTarget = false;
  // The string above the handle: no height at rest, as long as the pull below it.
  GameObject* str = elem(name + "String", cord, Vec2(0.5f, 1), Vec2(0), Vec2(10, 0));
  str->getComponent<ui::RectTransform>()->setPivot(Vec2(0.5f, 0));
  auto* strImg = image(str, nullptr, rgb(120, 90, 70));
  strImg->raycastTarget = false;
  str->addComponent<CordString>()->restY = pos.y;
  // The grab point, at its middle, and the square within reach of it: a control of its
  // own, so a press there is the cord's and never the face's behind it.
  GameObject* grab = elem(grabName, cord, Vec2(0.5f, 0), Vec2(0, 60), Vec2(2 * MenusAnimationsManager::kPullReach));
  image(grab, nullptr, Color(1, 1, 1, 0));
  grab->addComponent<ui::Button>();
  return cord;
}

}  // namespace mw
