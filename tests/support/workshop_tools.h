// The thirteen sliding tools of a character scene as the tests see them: the object's
// name, the workshop it belongs to, the navigation field of its resting place and the
// direction it slides out to (in units of AnimationDistance).
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/scenario.h"

namespace mw::tools {

struct ToolCase {
  const char* object;
  int workshop;
  const char* origin;  // MenusAnimationsManager field
  float ox, oy;
};

inline const std::vector<ToolCase>& all() {
  static const std::vector<ToolCase> t = {
      {"Makeup_Lamp", 0, "OriginCoordLamp", 1, 1},          {"Makeup_Erase", 0, "OriginCoordSponge", -1, 0},
      {"Makeup_EraseAll", 0, "OriginCoordMakeupEA", -1, 1}, {"Makeup_Brush", 0, "OriginCoordBrush", 1, 0},
      {"Makeup_Table", 0, "OriginCoordMakeupT", 0, -1},     {"Grimace_EraseAll", 1, "OriginCoordGrimEA", -1, 1},
      {"Grimace_Random", 1, "OriginCoordRand", 0, 1},       {"Grimace_Help", 1, "OriginCoordHelp", 1, 1},
      {"Grimace_Faces", 1, "OriginCoordFaces", 0, -1},      {"Hair_Paint", 2, "OriginCoordHairT", 0, -1},
      {"Hair_Shower", 2, "OriginCoordShower", 0, 1},        {"Pose_Background", 3, "OriginCoordBG", 0, 1},
      {"Pose_Table", 3, "OriginCoordPoseT", 0, -1}};
  return t;
}

// The anchored position of a tool in a dump.
inline nlohmann::json anchored(const nlohmann::json& snap, const std::string& object) {
  for (const auto& c : scenario::object(snap, object)["components"])
    if (c["type"] == "RectTransform") return c["fields"]["anchoredPosition"];
  return nullptr;
}

// How far (interface units) a tool stands from its resting place.
inline float fromRest(const nlohmann::json& snap, const ToolCase& t) {
  nlohmann::json a = anchored(snap, t.object);
  nlohmann::json o = scenario::field(snap, "Main Camera", "MenusAnimationsManager", t.origin);
  float dx = scenario::num(a[0]) - scenario::num(o[0]), dy = scenario::num(a[1]) - scenario::num(o[1]);
  return std::sqrt(dx * dx + dy * dy);
}

inline bool active(const nlohmann::json& snap, const ToolCase& t) {
  return scenario::object(snap, t.object)["active"].get<bool>();
}

}  // namespace mw::tools
