/*
 * Scene builders are queued as registrars in one process-wide list and run against a World later,
 * in the order they were added. The start scene is then picked by name.
 */
#include "app/scenes.h"

#include <vector>

#include "app/options.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace mw {

namespace {
std::vector<std::function<void(World&)>>& registrars() {
  // Built on first use, so a registrar added during another file's static initialisation still
  // finds a live list.
  static std::vector<std::function<void(World&)>> r;
  return r;
}
}  // namespace

void addSceneRegistrar(std::function<void(World&)> registrar) {
  registrars().push_back(std::move(registrar));
}

void buildEmptyScene(World& w) {
  GameObject* cam = w.createObject("Main Camera");
  cam->setTag("MainCamera");
  cam->transform().setLocalPosition(Vec3(0, 0, -10));
  Camera* c = cam->addComponent<Camera>();
  c->clearFlags = CameraClearFlags::SolidColor;
}

void registerScenes(World& w) {
  w.registerScene("Empty", -1, buildEmptyScene);
  for (auto& r : registrars()) r(w);
}

std::string startSceneFor(World& w, const Options& o) {
  // Returned without a hasScene() check; an unregistered character name falls through instead.
  if (!o.scene.empty()) return o.scene;
  if (!o.character.empty() && w.hasScene(o.character)) return o.character;
  if (const SceneInfo* s = w.sceneByIndex(0)) return s->name;
  return "Empty";
}

}  // namespace mw
