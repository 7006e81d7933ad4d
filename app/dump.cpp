/*
 * Builds the state dump by reading the live world, and writes JSON to disk. The World and Platform
 * form of stateJson fills the fixed keys, calls objectJson for the objects, and then lets the
 * registered providers add or replace top-level keys; the Engine form puts the frame profile on
 * top of that. Providers sit in one process-wide table that outlives any single world, so a
 * provider has to look up its world when it is called, not when it is registered.
 */
#include "app/dump.h"

#include "app/object_point.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace mw {

namespace {

std::map<std::string, std::function<Json()>>& providers() {
  static std::map<std::string, std::function<Json()>> p;
  return p;
}

Json vec(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }

}  // namespace

void setDumpProvider(const std::string& key, std::function<Json()> provider) {
  // A second provider for a key replaces the first. An empty function takes the key out, and the
  // dump then shows the default that stateJson sets, if it has one.
  if (provider) providers()[key] = std::move(provider);
  else providers().erase(key);
}

void clearDumpProviders() { providers().clear(); }

Json objectJson(World& w, GameObject& g) {
  Transform& t = g.transform();
  Json o;
  o["path"] = t.path();
  o["name"] = g.name();
  o["active"] = g.activeSelf();
  o["activeInHierarchy"] = g.activeInHierarchy();
  o["tag"] = g.tag();
  o["layer"] = g.layer();
  o["local"] = {{"position", vec(t.localPosition())},
                {"euler", vec(t.localEulerAngles())},
                {"scale", vec(t.localScale())}};
  o["world"] = {{"position", vec(t.position())}, {"euler", vec(t.eulerAngles())}};
  auto sp = objectScreenPoint(w, g);
  // Null stands for "not on the screen", so the key is present either way.
  o["screen"] = sp ? Json::array({sp->x, sp->y}) : Json();
  Json comps = Json::array();
  for (auto& c : g.components()) {
    if (!c->alive()) continue;
    Json cj = {{"type", c->typeName()}, {"enabled", c->enabled()}};
    Json fields = Json::object();
    // Two levels of catching: a getter that throws costs that one field, while a failure in
    // describing the component lands in "error". The fields read up to then are kept, because
    // `fields` is declared outside the try.
    try {
      Describer d = describeOf(*c);
      for (auto& f : d.fields()) {
        try {
          fields[f.name] = f.get();
        } catch (const std::exception& e) {
          fields[f.name] = std::string("<error: ") + e.what() + ">";
        }
      }
      Json ops = Json::array();
      for (auto& op : d.ops()) ops.push_back(op.name);
      if (!ops.empty()) cj["operations"] = ops;
    } catch (const std::exception& e) {
      cj["error"] = e.what();
    }
    cj["fields"] = fields;
    comps.push_back(std::move(cj));
  }
  o["components"] = std::move(comps);
  return o;
}

Json stateJson(World& w, Platform& p) {
  Json j;
  const Time& tm = w.time();
  j["frame"] = tm.frameCount;
  j["time"] = tm.time;
  j["unscaledTime"] = tm.unscaledTime;
  j["timeScale"] = tm.timeScale;
  j["scenes"] = w.loadedScenes();
  j["activeScene"] = w.activeSceneName();
  j["screen"] = {{"width", w.screenWidth()}, {"height", w.screenHeight()}};
  Json objs = Json::array();
  for (GameObject* g : w.allObjects()) objs.push_back(objectJson(w, *g));
  j["objects"] = std::move(objs);
  j["log"] = Log::lines();
  // This empty array and the null "DataManager" below keep both keys in the dump when no provider
  // is set.
  j["sounds"] = Json::array();
  j["services"] = p.servicesJson();
  j["services"]["prefs"] = Prefs::instance().json();
  j["DataManager"] = Json();
  Json touches = Json::array();
  for (const Touch& t : w.input().touches())
    touches.push_back({{"id", t.id}, {"phase", touchPhaseName(t.phase)},
                       {"position", {t.position.x, t.position.y}},
                       {"delta", {t.deltaPosition.x, t.deltaPosition.y}}});
  const Input& in = w.input();
  j["input"] = {{"touches", touches},
                {"pointer", {{"down", in.pointerDown()}, {"held", in.pointerHeld()}, {"up", in.pointerUp()},
                             {"position", {in.pointerPosition().x, in.pointerPosition().y}}}}};
  // Runs last, in key order, so a provider's value wins over anything set above under the same
  // key.
  for (auto& [key, fn] : providers()) {
    try {
      j[key] = fn();
    } catch (const std::exception& e) {
      j[key] = {{"error", e.what()}};
    }
  }
  return j;
}

Json stateJson(Engine& e) {
  Json j = stateJson(e.world(), e.platform());
  Json profile = Json::object();
  for (int b = 0; b < FrameProfile::Count; ++b) profile[FrameProfile::name(b)] = e.profile().ms[size_t(b)];
  j["frameProfile"] = std::move(profile);
  return j;
}

bool writeJsonFile(const std::string& path, const Json& j, std::string* error) {
  std::string text;
  try {
    // With `replace`, invalid UTF-8 in names or log lines becomes a replacement character where
    // dump() would otherwise throw. The text is complete before the file is touched.
    text = j.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
  } catch (const std::exception& e) {
    if (error) *error = path + ": " + e.what();
    return false;
  }
  return files::writeWhole(path, text, error);
}

}  // namespace mw
