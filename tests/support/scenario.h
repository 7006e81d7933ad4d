// Scenario tests: run the real `mugwrinkle` binary headless on a scene with an input
// script, then read its state dump. Helpers find a component's field in a snapshot.
#pragma once
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace mw::scenario {

struct Run {
  int exitCode = -1;
  nlohmann::json dump;  // empty when the run wrote none
  std::string stderrText;
  std::string dir;      // the run's temporary folder (data, gallery, screenshots)
  // Holds the folder: removed when the last copy of the run goes, unless the test
  // has failed by then.
  std::shared_ptr<TempDir> folder;
};

struct Setup {
  std::string character = "Tobrik";
  std::string scene;  // instead of a character
  int frames = -1;    // -1: until the script ends
  int screenW = 1080, screenH = 1920;
  std::vector<std::string> extraArgs;
};

// `scriptPath` is relative to tests/scenarios/ unless absolute; `scriptText` (when not
// empty) is written to a temporary file and used instead, "@DIR" in it standing for the
// run's folder.
Run run(const Setup& s, const std::string& scriptPath, const std::string& scriptText = "");

// run(), expecting a clean run: exit 0, a dump written, no script line failed.
Run runChecked(const Setup& s, const std::string& scriptPath, const std::string& scriptText = "");
// A number from the dump, NaN when it is not one.
inline float num(const nlohmann::json& j) { return j.is_number() ? j.get<float>() : NAN; }

// The snapshot of a `dump` label (or the final dump for "").
const nlohmann::json& snapshot(const Run& r, const std::string& label);
// The object of that exact name (first match) in a snapshot, or null json.
const nlohmann::json& object(const nlohmann::json& snap, const std::string& name);
// A component's field; null json when absent.
nlohmann::json field(const nlohmann::json& snap, const std::string& objectName,
                     const std::string& componentType, const std::string& fieldName);
// The sound calls with this op (and emitter, when given) in a dump.
int soundCalls(const nlohmann::json& snap, const std::string& op, const std::string& emitter = "");

}  // namespace mw::scenario
