// The state dump: one JSON picture of the running game (frame, time, scenes, every
// object with its transform and described fields, log, sounds, services) for tests and
// scenario checks. Other layers add their parts through providers.
#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace mw {

class World;
class Platform;
class Engine;
using Json = nlohmann::json;

// Extra parts of the dump by top-level key: "sounds" (every emitter call), "DataManager"
// (the game state) and whatever else a layer wants shown. A provider that throws is
// reported in the dump instead of its value.
void setDumpProvider(const std::string& key, std::function<Json()> provider);
void clearDumpProviders();

// The dump without "snapshots".
Json stateJson(World& w, Platform& p);
// The same, with "frameProfile": the milliseconds of each block of the last frame by
// its label ("input", "interface", "time" … "destroy").
Json stateJson(Engine& e);
Json objectJson(World& w, class GameObject& obj);

// Written whole (temp file, flush, rename); false and `error` on failure.
bool writeJsonFile(const std::string& path, const Json& j, std::string* error = nullptr);

}  // namespace mw
