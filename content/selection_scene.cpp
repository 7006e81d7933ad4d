#include "content/selection_scene.h"

#include <memory>
#include <string>

#include "content/character/ui/kit.h"
#include "content/character_def.h"
#include "content/options_panel.h"
#include "content/persistent_objects.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/sprite.h"
#include "game/startup/LoadManager.h"

namespace mw {

void buildCharacterSelectionScene(World& w) {
  // The settings and the sound manager are there whichever scene a run opens first.
  buildPersistentObjects(w);
  UiKit u{w};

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
  Ref<LoadManager> loader = u.stretch("LoadingOverlay", root)->addComponent<LoadManager>();
  auto chosen = std::make_shared<bool>(false);

  // Two columns of three big buttons, one colour each.
  const Color fills[] = {u.accent.orange, u.accent.blue, u.accent.green,
                         u.accent.pink,   u.accent.purple, u.accent.teal};
  for (size_t i = 0; i < kCharacterKeys.size(); ++i) {
    std::string scene = kCharacterKeys[i];
    float x = i % 2 == 0 ? -250.f : 250.f, y = 520.f - 520.f * float(i / 2);
    GameObject* b = u.elem(scene + "Button", root, Vec2(0.5f), Vec2(x, y), Vec2(460, 460));
    const Color& fill = fills[i];
    auto* img = u.image(b, nullptr);
    img->setSprite(ui::Sprite::create(u.tex("selection" + std::to_string(i),
                                            [fill = fill] { return drawPanel(192, 192, fill, Color(1, 1, 1, 1)); }),
                                      {}, Vec4(56, 56, 56, 56)));
    img->type = ui::ImageType::Sliced;
    auto* button = b->addComponent<ui::Button>();
    u.text(u.stretch(scene + "Name", b), scene, 84, Color(1))->raycastTarget = false;
    button->onClick.add(
        [loader, chosen, scene] {
          if (*chosen || !loader) return;
          *chosen = true;
          startRoutine(loader.get(), loader->LoadLevelAsynchronously(scene));
        },
        "LoadManager.LoadLevelAsynchronously(" + scene + ")");
  }
  addOptionsPanels(u, root, root, Vec2(1, 1), Vec2(-115, -115), 160);
}

}  // namespace mw
