/*
 * Steps through a list of pictures and puts the current one on both the flat image and the 3D
 * material. start() and NextBackground() both end in show(), which reads index_.
 */
#include "game/photo/BackgroundScript.h"

#include "engine/core/log.h"
#include "engine/ui/image.h"

namespace mw {

void BackgroundScript::start() { show(); }

void BackgroundScript::NextBackground() {
  // With three pictures the index goes 0, 1, 2, 0. The size is cast to int before 1 is subtracted,
  // so an empty list gives -1 and the index stays 0.
  index_ = index_ < int(Backgrounds.size()) - 1 ? index_ + 1 : 0;
  show();
}

void BackgroundScript::show() {
  // A scene without pictures shows none rather than reading past the list.
  if (index_ < 0 || size_t(index_) >= Backgrounds.size() || !Backgrounds[size_t(index_)]) {
    Log::write("BackgroundScript: no background picture to show");
    return;
  }
  const std::shared_ptr<ui::Sprite>& s = Backgrounds[size_t(index_)];
  if (I_background) I_background->setSprite(s);
  if (M_3dSprite) M_3dSprite->setMainTexture(s->texture);
}

void BackgroundScript::describe(Describer& d) {
  d.readOnly("Backgrounds", [this] {
    Json names = Json::array();
    for (auto& s : Backgrounds) names.push_back(s ? Json(s->name) : Json());
    return names;
  });
  d.field("I_background", I_background);
  d.readOnly("M_3dSprite", [this] {
    auto t = M_3dSprite ? M_3dSprite->mainTexture() : nullptr;
    return Json{{"_MainTex", t ? Json(t->name) : Json()}};
  });
  d.readOnly("index", [this] { return Json(index_); });
  d.op("NextBackground", this, &BackgroundScript::NextBackground);
}

}  // namespace mw
