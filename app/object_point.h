// Where an object is on the screen, for the script's aimed touches and clicks and for
// the dump's "screen": world objects through the main camera, interface objects
// through their canvas. Pixels, origin bottom-left.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/mathutil.h"

namespace mw {

class World;
class GameObject;

// By name or path; nullopt when there is no such object or it is not on the screen
// (no main camera, behind it).
std::optional<Vec2> objectScreenPoint(World& w, const std::string& name);
std::optional<Vec2> objectScreenPoint(World& w, GameObject& obj);
// A world point through the main camera.
std::optional<Vec2> worldScreenPoint(World& w, const Vec3& p);

// Overrides for interface objects (nullopt from the hook: fall back to the built-in
// canvas lookup). Empty function: no override.
void setInterfaceScreenPointHook(std::function<std::optional<Vec2>(World&, GameObject&)> hook);

}  // namespace mw
