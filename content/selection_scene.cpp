#include "content/selection_scene.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/art_cache.h"
#include "content/character/ui/kit.h"
#include "content/character_def.h"
#include "content/options_panel.h"
#include "content/persistent_objects.h"
#include "content/portrait_art.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/sprite.h"
#include "game/startup/CharacterSelect.h"
#include "game/startup/LoadManager.h"
#include "platform/files.h"

namespace mw {

namespace {

std::string lowerKey(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

const UiAccents kAccents{};
const Color kCardColours[] = {kAccents.orange, kAccents.blue, kAccents.green,
                              kAccents.pink,   kAccents.purple, kAccents.teal};

// The six heads, keyed by the character file they are drawn from, then the six cards.
std::vector<std::pair<std::string, std::function<Image()>>> selectionArt(World& w) {
  std::vector<std::pair<std::string, std::function<Image()>>> wanted;
  for (const char* key : kCharacterKeys) {
    std::string error, text;
    std::shared_ptr<const CharacterDef> def = checkedCharacter(w.resourceFolder(), key, error);
    files::readWhole(characterPath(w.resourceFolder(), key), kMaxCharacterFileBytes, text);
    std::string name = "ui/portrait/" + std::string(key) + "/" + std::to_string(std::hash<std::string>{}(text));
    wanted.emplace_back(name, [def] { return def ? drawCharacterPortrait(*def, 400) : Image(400, 400, 0u); });
  }
  for (size_t i = 0; i < kCharacterKeys.size(); ++i) {
    Color fill = kCardColours[i];
    wanted.emplace_back("ui/selection_card" + std::to_string(i), [fill] {
      return drawPanel(192, 192, Color(fill.r * 0.35f + 0.65f, fill.g * 0.35f + 0.65f, fill.b * 0.35f + 0.65f, 1), fill);
    });
  }
  return wanted;
}

}  // namespace

ScenePreload preloadCharacterSelection(World& w) {
  ScenePreload p;
  preloadArt(p, selectionArt(w), true);
  return p;
}

void buildCharacterSelectionScene(World& w) {
  // The settings, sound manager and loading overlay are there whichever scene a run
  // opens first.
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

  auto* select = w.createObject("CharacterSelect")->addComponent<CharacterSelect>();
  select->TobrikScene = "Tobrik";
  select->ZefiScene = "Zefi";
  select->BramboltScene = "Brambolt";
  select->WynsaScene = "Wynsa";
  select->OrlekScene = "Orlek";
  select->QuimelScene = "Quimel";
  select->Sc_LoadManager = w.findComponent<LoadManager>();

  // The heads and cards: from the background load when it ran, else drawn side by side
  // on worker threads now (or read from the disk cache).
  std::vector<std::shared_ptr<Texture>> art = artTextures(selectionArt(w), true);

  // Two columns of three cards, one colour each: the head big, the name under it.
  Ref<CharacterSelect> sel = select;
  for (size_t i = 0; i < kCharacterKeys.size(); ++i) {
    std::string scene = kCharacterKeys[i], key = lowerKey(scene);
    float x = i % 2 == 0 ? -262.f : 262.f, y = 440.f - 540.f * float(i / 2);
    GameObject* b = u.elem(scene + "Button", root, Vec2(0.5f), Vec2(x, y), Vec2(500, 510));
    const Color fill = kCardColours[i];
    auto* card = u.image(b, nullptr);
    card->setSprite(ui::Sprite::create(art[kCharacterKeys.size() + i], {}, Vec4(56, 56, 56, 56)));
    card->type = ui::ImageType::Sliced;
    GameObject* head = u.elem(scene + "Head", b, Vec2(0.5f, 1.f), Vec2(0, -205), Vec2(400, 400));
    u.image(head, art[i])->raycastTarget = false;
    GameObject* nameObj = u.elem(scene + "Name", b, Vec2(0.5f, 0.f), Vec2(0, 58), Vec2(480, 100));
    u.text(nameObj, scene, 72, fill * Color(0.75f, 0.75f, 0.75f, 1))->raycastTarget = false;
    auto* button = b->addComponent<ui::Button>();
    button->onClick.add(
        [sel, key] {
          if (sel) sel->LoadCharacter(key);
        },
        "CharacterSelect.LoadCharacter(" + key + ")");
  }

  // The gear in the top right corner opens the options.
  addOptionsPanels(u, root, root, Vec2(1, 1), Vec2(-115, -115), 160);
}

}  // namespace mw
