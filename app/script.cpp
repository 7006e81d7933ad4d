/*
 * Turns the text of an input script into a list of actions, or into one message about the first
 * bad line. Script::load reads the file and hands its text to Script::parse, which walks it line
 * by line; parseLine builds one ScriptAction from a line's JSON with the help of the small checks
 * above it. Those report trouble by throwing, and parse catches it, adds the line number and
 * returns false. The finished list reaches the caller's Script in one move at the end, in frame
 * order, and Script::at then picks out the actions of a frame.
 */
#include "app/script.h"

#include <cmath>
#include <limits>
#include <set>
#include <sstream>

#include "engine/core/json_text.h"
#include "platform/files.h"

namespace mw {

namespace {

using Json = nlohmann::json;

// Carries a message from the checks up to Script::parse. It does not derive from std::exception,
// so it has to be caught by this type.
struct LineError {
  std::string message;
};

[[noreturn]] void fail(const std::string& m) { throw LineError{m}; }

// Keeps a misspelt optional key from being silently ignored: "rotaton" in a camera device fails
// here instead of leaving the default rotation. Callers make sure first that obj is an object.
void allowOnly(const Json& obj, const std::set<std::string>& keys, const std::string& where) {
  for (auto& [k, v] : obj.items())
    if (!keys.count(k)) fail("unknown key \"" + k + "\" in " + where);
}

// Refuses an empty string too, because an empty string field in ScriptAction stands for "not
// given".
std::string needString(const Json& obj, const char* key, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) fail(where + " needs \"" + key + "\"");
  if (!it->is_string() || it->get<std::string>().empty()) fail("\"" + std::string(key) + "\" in " + where + " must be a non-empty string");
  return it->get<std::string>();
}

// The range is tested on the double, before narrowing: 1e39 fails, 3e38 passes. The negated <=
// would also turn down a NaN, which a plain > would let through.
float needNumber(const Json& obj, const char* key, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) fail(where + " needs \"" + key + "\"");
  if (!it->is_number()) fail("\"" + std::string(key) + "\" in " + where + " must be a number");
  // A number beyond the float range would come in as an infinite position.
  if (!(std::fabs(it->get<double>()) <= double(std::numeric_limits<float>::max())))
    fail("\"" + std::string(key) + "\" in " + where + " is too large");
  return it->get<float>();
}

// A whole number in [0, max]; one beyond it must not wrap round into the range.
bool wholeUpTo(const Json& v, long max, long& out) {
  // A number written as 5.0 is held as floating point and is refused here, though its value is
  // whole.
  if (!v.is_number_integer()) return false;
  // Non-negative numbers parsed from text are held unsigned and compared unsigned, so
  // 18446744073709551615 counts as too large and not as -1. With max 2147483647, 2147483648 fails
  // in the first branch and -1 in the second.
  if (v.is_number_unsigned() ? v.get<uint64_t>() > uint64_t(max) : v.get<int64_t>() < 0 || v.get<int64_t>() > max)
    return false;
  out = long(v.get<int64_t>());
  return true;
}

// "Component.member" with both sides non-empty.
void splitDotted(const std::string& s, const std::string& what, std::string& a, std::string& b) {
  // The first dot splits: "A.b.c" gives "A" and "b.c", while ".b" and "A." fail.
  size_t dot = s.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 >= s.size())
    fail(what + " must read \"Component." + (what == "invoke" ? "Operation" : "field") + "\", not \"" + s + "\"");
  a = s.substr(0, dot);
  b = s.substr(dot + 1);
}

// The keys that select an action. A name added here also needs a branch in parseLine, otherwise
// its lines would pass as the default kind, Touch.
const char* kActions[] = {"touch", "key", "text", "click", "invoke", "set", "answer", "camera", "dump", "screenshot"};

// Checks the frame, the action, the allowed keys and then the action's own fields, throwing
// LineError at the first failure. The line number is left for parse to fill in.
ScriptAction parseLine(const Json& j) {
  if (!j.is_object()) fail("a line must be a JSON object");
  ScriptAction a;
  auto at = j.find("at");
  if (at == j.end()) fail("missing \"at\" (the frame the line applies to)");
  if (!wholeUpTo(*at, std::numeric_limits<long>::max(), a.at)) fail("\"at\" must be a whole number ≥ 0");

  std::string action;
  // The search goes on after a hit, so a line with both "click" and "key" is noticed and refused.
  for (const char* k : kActions)
    if (j.contains(k)) {
      if (!action.empty()) fail("more than one action (\"" + action + "\" and \"" + k + "\")");
      action = k;
    }
  if (action.empty()) fail("no action (touch, key, text, click, invoke, set, answer, camera, dump or screenshot)");
  // Only invoke takes further keys beside its name; touch and set carry theirs, "object" included,
  // inside their own value.
  std::set<std::string> allowed = {"at", action};
  if (action == "invoke") allowed.insert({"args", "object"});
  allowOnly(j, allowed, "the line");
  const Json& v = j[action];

  if (action == "touch") {
    a.kind = ScriptAction::Touch;
    if (!v.is_object()) fail("\"touch\" must be an object");
    allowOnly(v, {"id", "phase", "x", "y", "object", "dx", "dy"}, "touch");
    if (v.contains("id")) {
      // Read as a long and limited to the int range, so the cast below loses nothing. Without "id"
      // the touch keeps id 0.
      long id = 0;
      if (!wholeUpTo(v["id"], std::numeric_limits<int>::max(), id)) fail("touch \"id\" must be a whole number ≥ 0");
      a.id = int(id);
    }
    std::string phase = needString(v, "phase", "touch");
    if (!parseTouchPhase(phase, a.phase)) fail("touch phase \"" + phase + "\" is not began, moved, stationary, ended or canceled");
    // A touch is placed either by a point, which needs both x and y, or by an object with an
    // optional offset. hasPoint records the choice, since 0, 0 is a valid point.
    bool hasX = v.contains("x"), hasY = v.contains("y"), hasObj = v.contains("object");
    if (hasObj && (hasX || hasY)) fail("touch takes x/y or \"object\", not both");
    if (hasObj) {
      a.object = needString(v, "object", "touch");
      if (v.contains("dx")) a.dx = needNumber(v, "dx", "touch");
      if (v.contains("dy")) a.dy = needNumber(v, "dy", "touch");
    } else {
      if (v.contains("dx") || v.contains("dy")) fail("touch \"dx\"/\"dy\" go with \"object\"");
      if (!hasX || !hasY) fail("touch needs \"x\" and \"y\" (pixels) or \"object\"");
      a.x = needNumber(v, "x", "touch");
      a.y = needNumber(v, "y", "touch");
      a.hasPoint = true;
    }
  } else if (action == "key") {
    a.kind = ScriptAction::Key;
    if (!v.is_object()) fail("\"key\" must be an object");
    allowOnly(v, {"name", "phase"}, "key");
    a.key = needString(v, "name", "key");
    std::string phase = needString(v, "phase", "key");
    if (phase != "down" && phase != "up") fail("key phase \"" + phase + "\" is not down or up");
    a.down = phase == "down";
  } else if (action == "text") {
    // Typed as the platform's text input delivers it: into the selected input field.
    a.kind = ScriptAction::Text;
    if (!v.is_string() || v.get<std::string>().empty()) fail("\"text\" must be a non-empty string (the typed UTF-8)");
    a.text = v.get<std::string>();
  } else if (action == "click") {
    a.kind = ScriptAction::Click;
    if (!v.is_string() || v.get<std::string>().empty()) fail("\"click\" must name an object");
    a.object = v.get<std::string>();
  } else if (action == "invoke") {
    a.kind = ScriptAction::Invoke;
    if (!v.is_string()) fail("\"invoke\" must be a string \"Component.Operation\"");
    splitDotted(v.get<std::string>(), "invoke", a.component, a.member);
    // Without "args" the action keeps its default empty array, so args is an array either way.
    if (j.contains("args")) {
      if (!j["args"].is_array()) fail("\"args\" must be an array");
      a.args = j["args"];
    }
    if (j.contains("object")) a.object = needString(j, "object", "invoke");
  } else if (action == "set") {
    a.kind = ScriptAction::Set;
    if (!v.is_object()) fail("\"set\" must be an object");
    allowOnly(v, {"object", "field", "value"}, "set");
    splitDotted(needString(v, "field", "set"), "set", a.component, a.member);
    // An explicit null counts as a value, since contains looks only for the key.
    if (!v.contains("value")) fail("set needs \"value\"");
    a.value = v["value"];
    if (v.contains("object")) a.object = needString(v, "object", "set");
  } else if (action == "answer") {
    a.kind = ScriptAction::Answer;
    if (!v.is_object()) fail("\"answer\" must be an object");
    if (v.contains("grownup")) {
      // The grown-up check: "pass", "fail" or the digits to type.
      allowOnly(v, {"grownup"}, "answer");
      a.grownup = needString(v, "grownup", "answer");
      // Leaves before "permission" and "with" are demanded; permission stays empty in this form of
      // answer.
      return a;
    }
    allowOnly(v, {"permission", "with"}, "answer");
    a.permission = needString(v, "permission", "answer");
    std::string with = needString(v, "with", "answer");
    if (!parsePermissionAnswer(with, a.answer)) fail("answer \"with\" \"" + with + "\" is not granted, denied or denied_dont_ask");
  } else if (action == "camera") {
    a.kind = ScriptAction::Camera;
    if (!v.is_array()) fail("\"camera\" must be an array of devices");
    // An empty array passes and gives an empty device list.
    for (auto& d : v) {
      if (!d.is_object()) fail("a camera device must be an object");
      allowOnly(d, {"name", "front", "width", "height", "rotation", "mirrored"}, "a camera device");
      FakeCameraDevice dev;
      dev.info.name = needString(d, "name", "a camera device");
      // Keys left out keep the defaults of FakeCameraDevice.
      for (const char* flag : {"front", "mirrored"})
        if (d.contains(flag)) {
          if (!d[flag].is_boolean()) fail(std::string("camera \"") + flag + "\" must be true or false");
          (std::string(flag) == "front" ? dev.info.front : dev.format.mirrored) = d[flag].get<bool>();
        }
      for (const char* size : {"width", "height"})
        if (d.contains(size)) {
          if (!d[size].is_number_integer() || d[size].get<long>() < 1 || d[size].get<long>() > 4096)
            fail(std::string("camera \"") + size + "\" must be a whole number from 1 to 4096");
          (std::string(size) == "width" ? dev.format.width : dev.format.height) = d[size].get<int>();
        }
      if (d.contains("rotation")) {
        const auto& r = d["rotation"];
        // 360 is refused rather than taken as 0, and 45 fails on the remainder.
        if (!r.is_number_integer() || r.get<long>() < 0 || r.get<long>() >= 360 || r.get<long>() % 90 != 0)
          fail("camera \"rotation\" must be 0, 90, 180 or 270");
        dev.format.rotation = r.get<int>();
      }
      a.cameras.push_back(dev);
    }
  } else if (action == "dump" || action == "screenshot") {
    a.kind = action == "dump" ? ScriptAction::Dump : ScriptAction::Screenshot;
    if (!v.is_string() || v.get<std::string>().empty()) fail("\"" + action + "\" must be a non-empty string");
    a.text = v.get<std::string>();
  }
  return a;
}

}  // namespace

// Collects into a local Script, so a failure leaves `out` untouched. Text with only blank lines
// and comments succeeds with no actions.
bool Script::parse(const std::string& text, Script& out, std::string& error) {
  Script s;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  long last = 0;
  int lastLine = 0;
  while (std::getline(in, line)) {
    // Skipped lines are counted too, so the number in a message matches the file.
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    // A # starts a comment only as the first non-blank character; after JSON it is part of the
    // line and not skipped.
    if (first == std::string::npos || line[first] == '#') continue;
    try {
      Json j;
      std::string why;
      if (!parseJsonText(line, j, why)) fail("not JSON: " + why);
      ScriptAction a = parseLine(j);
      a.line = n;
      // Equal frames are allowed: 10, 10, 12 passes, 10, 5 fails. lastFrame() depends on this
      // order, as it reads just the last action.
      if (!s.actions_.empty() && a.at < last)
        fail("lines out of frame order: \"at\" " + std::to_string(a.at) + " after " +
             std::to_string(last) + " on line " + std::to_string(lastLine));
      last = a.at;
      lastLine = n;
      s.actions_.push_back(std::move(a));
    } catch (const LineError& e) {
      error = "script:" + std::to_string(n) + ": " + e.message;
      return false;
    } catch (const Json::exception& e) {
      std::string what = e.what();
      // nlohmann's messages start with "[json.exception.…] "; keep the readable part.
      size_t br = what.find("] ");
      error = "script:" + std::to_string(n) + ": not JSON: " + (br == std::string::npos ? what : what.substr(br + 2));
      return false;
    }
  }
  out = std::move(s);
  return true;
}

// The reader's own message arrives in `error` and is then given the "script: " prefix, without a
// line number.
bool Script::load(const std::string& path, Script& out, std::string& error) {
  std::string text;
  if (!files::readWhole(path, kMaxFileBytes, text, &error)) {
    error = "script: " + error;
    return false;
  }
  return parse(text, out, error);
}

// The pointers refer to this Script's own list, so they hold only while it lives and is not
// assigned to. A frame without actions gives an empty vector.
std::vector<const ScriptAction*> Script::at(long frame) const {
  std::vector<const ScriptAction*> out;
  for (auto& a : actions_)
    if (a.at == frame) out.push_back(&a);
  return out;
}

}  // namespace mw
