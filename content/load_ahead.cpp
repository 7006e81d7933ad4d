/*
 * Queues the heavy pieces a scene's builder asks for and hands them over when the scene is really
 * built. While a LoadAhead stands, a new key adds a background job and a main-thread step; once
 * both have run, the piece waits in a map until a later call with that key takes it out. The maps,
 * the standing LoadAhead and the counter are process-wide and unlocked, so background jobs touch
 * their own slot alone.
 */
#include "content/load_ahead.h"

#include <map>
#include <utility>

#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace mw {

namespace {

LoadAhead*& current() {
  static LoadAhead* a = nullptr;
  return a;
}

// Handed over by the loads' main-thread steps, taken by the builders.
std::map<std::string, MeshPtr>& meshes() {
  static std::map<std::string, MeshPtr> m;
  return m;
}
std::map<std::string, Image>& images() {
  static std::map<std::string, Image> m;
  return m;
}

size_t& madeHere() {
  static size_t n = 0;
  return n;
}

}  // namespace

LoadAhead::LoadAhead(World& t, ScenePreload& i) : target(t), into(i) { current() = this; }
LoadAhead::~LoadAhead() { current() = nullptr; }
LoadAhead* LoadAhead::active() { return current(); }
bool LoadAhead::firstAsk(const std::string& key) { return asked_.insert(key).second; }

void lookAhead(World& target, ScenePreload& into, const std::function<void(World&)>& build) {
  LoadAhead ahead(target, into);
  World* was = World::current();
  {
    // The inner block ends scratch's life while it is still the current world; the caller's world
    // comes back only after that.
    World scratch(nullptr);
    World::setCurrent(&scratch);
    scratch.buildUnwoken(build);
  }
  World::setCurrent(was);
}

MeshPtr preparedMesh(const std::string& key, std::function<Mesh()> make) {
  if (LoadAhead* a = LoadAhead::active()) {
    auto it = meshes().find(key);
    if (it == meshes().end() && a->firstAsk("mesh:" + key)) {
      auto slot = std::make_shared<Mesh>();
      // The step can outlive this LoadAhead, so it holds the target's address, not `a`; the target
      // must still exist when it runs.
      World* target = &a->target;
      // Job and step share the slot, so the job must have finished before its step empties it.
      a->into.background.push_back([slot, make] { *slot = make(); });
      a->into.mainSteps.push_back([slot, key, target] {
        auto mesh = std::make_shared<Mesh>(std::move(*slot));
        // Sent to the GPU now, so that the scene's first frame has nothing left to send.
        target->sys<Renderer>().upload(mesh);
        meshes()[key] = std::move(mesh);
      });
    }
    auto stand = std::make_shared<Mesh>();
    stand->name = key;
    return stand;
  }
  auto it = meshes().find(key);
  if (it != meshes().end()) {
    MeshPtr m = std::move(it->second);
    // A piece is handed out once: a second ask for the key in the same build makes its own.
    meshes().erase(it);
    return m;
  }
  ++madeHere();
  return std::make_shared<Mesh>(make());
}

Image preparedImage(const std::string& key, std::function<Image()> make) {
  if (LoadAhead* a = LoadAhead::active()) {
    if (!images().count(key) && a->firstAsk("image:" + key)) {
      auto slot = std::make_shared<Image>();
      a->into.background.push_back([slot, make] { *slot = make(); });
      a->into.mainSteps.push_back([slot, key] { images()[key] = std::move(*slot); });
    }
    return Image();
  }
  auto it = images().find(key);
  if (it != images().end()) {
    Image img = std::move(it->second);
    images().erase(it);
    return img;
  }
  ++madeHere();
  return make();
}

size_t preparedCount() { return meshes().size() + images().size(); }
size_t preparedMadeOnTheSpot() { return madeHere(); }
void clearPrepared() {
  meshes().clear();
  images().clear();
}

}  // namespace mw
