#include "content/selection_scene.h"

#include <memory>
#include <string>

#include "content/art_cache.h"
#include "content/character_def.h"
#include "content/persistent_objects.h"
#include "content/ui_art.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/startup/LoadManager.h"

namespace mw {

namespace {

Color rgb(int r, int g, int b) { return Color(float(r) / 255.f, float(g) / 255.f, float(b) / 255.f, 1); }

ui::RectTransform* place(GameObject* g, Vec2 anchor, Vec2 pos, Vec2 size) {
  auto* rt = g->addComponent<ui::RectTransform>();
  rt->setAnchors(anchor, anchor);
  rt->setSizeDelta(size);
  rt->setAnchoredPosition(pos);
  return rt;
}

}  // namespace

void buildCharacterSelectionScene(World& w) {
  // The settings and the sound manager are there whichever scene a run opens first.
  buildPersistentObjects(w);

  GameObject* camObj = w.createObject("Main Camera");
  camObj->setTag("MainCamera");
  auto* cam = camObj->addComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = rgb(255, 226, 238);

  GameObject* root = w.createObject("UI");
  root->addComponent<ui::RectTransform>();
  auto* canvas = root->addComponent<ui::Canvas>();
  canvas->referenceResolution = Vec2(1080, 1920);
  canvas->scaleMode = ui::ScaleMode::Expand;

  // The loader the buttons use; one tap loads, the taps after it are ignored.
  GameObject* loading = w.createObject("LoadingOverlay", root);
  loading->addComponent<ui::RectTransform>()->stretchToParent();
  Ref<LoadManager> loader = loading->addComponent<LoadManager>();
  auto chosen = std::make_shared<bool>(false);

  // Two columns of three big buttons, one colour each.
  const Color fills[] = {rgb(250, 150, 50), rgb(70, 140, 240), rgb(80, 190, 100),
                         rgb(240, 100, 160), rgb(140, 100, 230), rgb(40, 180, 190)};
  for (size_t i = 0; i < kCharacterKeys.size(); ++i) {
    std::string scene = kCharacterKeys[i];
    GameObject* b = w.createObject(scene + "Button", root);
    float x = i % 2 == 0 ? -250.f : 250.f, y = 520.f - 520.f * float(i / 2);
    place(b, Vec2(0.5f), Vec2(x, y), Vec2(460, 460));
    const Color& fill = fills[i];
    auto tex = artTexture("selection/button" + std::to_string(i),
                          [&] { return drawPanel(192, 192, fill, Color(1, 1, 1, 1)); });
    auto* img = b->addComponent<ui::Image>();
    img->setSprite(ui::Sprite::create(tex, {}, Vec4(56, 56, 56, 56)));
    img->type = ui::ImageType::Sliced;
    auto* button = b->addComponent<ui::Button>();
    GameObject* label = w.createObject(scene + "Name", b);
    label->addComponent<ui::RectTransform>()->stretchToParent();
    auto* t = label->addComponent<ui::Text>();
    t->setText(scene);
    t->fontSize = 84;
    t->alignment = ui::TextAnchor::MiddleCenter;
    t->color = Color(1);
    t->raycastTarget = false;
    button->onClick.add(
        [loader, chosen, scene] {
          if (*chosen || !loader) return;
          *chosen = true;
          startRoutine(loader.get(), loader->LoadLevelAsynchronously(scene));
        },
        "LoadManager.LoadLevelAsynchronously(" + scene + ")");
  }
}

}  // namespace mw
