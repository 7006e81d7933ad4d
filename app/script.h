// The input script: JSON lines, each applying one action before the input of frame
// "at" is read. The whole file is checked before anything runs, so a bad line stops the
// run with its line number and nothing half-done.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "platform/headless/fake_camera.h"
#include "platform/platform.h"

namespace mw {

struct ScriptAction {
  enum Kind { Touch, Key, Text, Click, Invoke, Set, Answer, Camera, Dump, Screenshot };
  Kind kind = Touch;
  int line = 0;   // 1-based line in the file
  long at = 0;    // frame index: 0 is before the first frame

  // touch
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  bool hasPoint = false;  // x/y given (else `object` + dx/dy)
  float x = 0, y = 0, dx = 0, dy = 0;
  // touch / click / invoke / set: the target object by name or path ("" → none)
  std::string object;
  // key
  std::string key;
  bool down = true;
  // invoke ("Component", "Operation") and set ("Component", "field")
  std::string component, member;
  nlohmann::json args = nlohmann::json::array();
  nlohmann::json value;
  // answer: a permission, or the grown-up check's answer ("pass", "fail", digits)
  std::string grownup;
  std::string permission;
  PermissionAnswer answer = PermissionAnswer::Granted;
  // camera: the fake devices listed from now on
  std::vector<FakeCameraDevice> cameras;
  // typed text, dump label, screenshot file
  std::string text;
};

class Script {
 public:
  // False and `error` = "script:LINE: message" on the first bad line.
  static bool parse(const std::string& text, Script& out, std::string& error);
  // A file of at most kMaxFileBytes, then parse(); "script: cannot open <path>: …" when unread.
  static bool load(const std::string& path, Script& out, std::string& error);
  static constexpr size_t kMaxFileBytes = size_t(64) << 20;

  const std::vector<ScriptAction>& actions() const { return actions_; }
  bool empty() const { return actions_.empty(); }
  long lastFrame() const { return actions_.empty() ? -1 : actions_.back().at; }
  // Actions of frame `at`, in file order.
  std::vector<const ScriptAction*> at(long frame) const;

 private:
  std::vector<ScriptAction> actions_;
};

}  // namespace mw
