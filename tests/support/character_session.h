// A character scene run in this process: the real scene of one character on a fake
// 1080x1920 platform, with the fixed 60 fps step, stepped frame by frame with touches.
// Header only, like the fake platform, so benchmarks can use it too.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "game/core/GameManagerScript.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "tests/support/phone_engine.h"

namespace mw {

// Whether any line logged so far holds `part`.
inline bool logHas(const std::string& part) {
  for (const std::string& l : Log::lines())
    if (l.find(part) != std::string::npos) return true;
  return false;
}

struct CharacterSession : PhoneEngine {
  GameManagerScript* hub = nullptr;
  MenusAnimationsManager* nav = nullptr;

  // render: the frames are drawn (gl: with the GL context current on this thread).
  // systemLanguage: the phone's language, which a first run takes for its texts;
  // width x height: the screen (a portrait phone unless given).
  explicit CharacterSession(const std::string& character = "Tobrik", bool render = false, bool gl = false,
                            const std::string& systemLanguage = "English", int width = 1080, int height = 1920)
      : PhoneEngine(gl, width, height) {
    platform.language = systemLanguage;
    engine->skipRender = !render;
    World::setCurrent(w);
    registerAllScenes(*w);
    w->loadScene(character);
    frame();  // starts
    hub = findHub(*w);
    nav = w->findComponent<MenusAnimationsManager>();
  }
  ~CharacterSession() {
    engine.reset();
    if (World::current() == w) World::setCurrent(nullptr);
  }

  // A finger event at a screen point.
  void touch(TouchPhase phase, Vec2 at) { frame({TouchEvent{0, phase, at}}); }
  Vec2 screenOf(const Vec3& world) const {
    Camera* cam = Camera::main(*w);
    Vec3 s = cam ? cam->worldToScreenPoint(world) : Vec3(0);
    return Vec2(s.x, s.y);
  }
  // Straight to a workshop, the backdrop settled.
  void goTo(int workshop) {
    nav->GoToWorkShop(workshop);
    frames(40);
  }
};

}  // namespace mw
