/*
 * Turns a character's JSON file into a CharacterDef, or into one message that names the source and
 * what is wrong. A request goes from checkedCharacter, which resolves the key and keeps good
 * results, through loadCharacter to parseCharacter, where nested Reader objects take the fields
 * section by section. All the readers of one parse share a single error string, and an empty
 * string means that all is well so far. The name tables at the top fix the indices that the parser
 * and the lookups use.
 */
#include "content/character_def.h"

#include <cctype>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/json_text.h"
#include "platform/files.h"

namespace mw {

// A name's place here is also its index in CharacterDef::limits, and the name itself is the key
// expected under "controllers" in the file. A change to this list therefore needs the same change
// in every character file.
const std::array<const char*, kControllerCount> kControllerNames = {
    "EyebrowController", "MouthController",        "SmileController",
    "GrinController",    "ZigzagController",       "NoseController",
    "EyeLid_L_top_Controller", "EyeLid_L_bot_Controller", "L_Eye_Controller",
    "EyeLid_R_top_Controller", "EyeLid_R_bot_Controller", "R_Eye_Controller",
    "L_EarController",   "R_EarController"};

const std::array<const char*, kHairColourCount> kHairColourNames = {
    "blond", "brown", "blue", "black", "bleached", "ginger",
    "pink",  "purple", "rainbow", "silver", "redBlack"};

// The file's "key" field must match one of these spellings exactly, although characterIndex
// ignores case.
const std::array<const char*, 6> kCharacterKeys = {"Tobrik", "Zefi", "Brambolt",
                                                   "Wynsa", "Orlek", "Quimel"};

int controllerIndex(const std::string& name) {
  for (int i = 0; i < kControllerCount; ++i)
    if (name == kControllerNames[size_t(i)]) return i;
  return -1;
}
int hairColourIndex(const std::string& name) {
  for (int i = 0; i < kHairColourCount; ++i)
    if (name == kHairColourNames[size_t(i)]) return i;
  return -1;
}
static std::string lower(std::string s) {
  // The cast matters because std::tolower is undefined for negative values other than EOF, which a
  // plain char can hold for non-ASCII bytes.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
int characterIndex(const std::string& key) {
  for (int i = 0; i < int(kCharacterKeys.size()); ++i)
    if (lower(key) == lower(kCharacterKeys[size_t(i)])) return i;
  return -1;
}

const AxisLimits& CharacterDef::limitsOf(const std::string& controller) const {
  // Static, so that the returned reference stays valid after the call. An unknown controller gets
  // limits of zero on every axis.
  static const AxisLimits none{};
  int i = controllerIndex(controller);
  return i < 0 ? none : limits[size_t(i)];
}

// Only lowers the key and does not check that it is known: "Zefi" gives "/characters/zefi.json"
// after the folder.
std::string characterPath(const std::string& resourceFolder, const std::string& key) {
  return resourceFolder + "/characters/" + lower(key) + ".json";
}

namespace {

using Json = nlohmann::json;

std::string show(const Json& v) {
  std::string s = v.dump();
  // Keeps quoted values short in messages: 57 characters plus three dots make 60.
  if (s.size() > 60) s = s.substr(0, 57) + "...";
  return s;
}
// A stream prints 0.7f as 0.7, where std::to_string would give 0.700000.
std::string num(float v) {
  std::ostringstream o;
  o << v;
  return o.str();
}

// Walks one JSON object: every read names its field; whatever is left unread at the
// end is an unknown key. The first problem wins and stops everything after it.
class Reader {
 public:
  // The JSON value and the error string are held by reference, so both must outlive the reader.
  Reader(const Json& j, std::string path, std::string source, std::string& err)
      : j_(j), path_(std::move(path)), source_(std::move(source)), err_(err) {}

  bool ok() const { return err_.empty(); }

  void fail(const std::string& key, const std::string& what) {
    if (!ok()) return;
    err_ = source_ + ": field \"" + full(key) + "\": " + what;
  }

  // Every field asked for is required, so the defaults in CharacterDef do not stand in for a
  // missing key. After the first failure this returns null, and the typed reads below then leave
  // their output untouched.
  const Json* get(const char* key) {
    if (!ok()) return nullptr;
    seen_.insert(key);
    auto it = j_.find(key);
    if (it == j_.end()) {
      fail(key, "missing");
      return nullptr;
    }
    return &*it;
  }

  void number(const char* key, float lo, float hi, float& out) {
    const Json* v = get(key);
    if (!v) return;
    // Whole numbers pass as well, so a file may say 1 instead of 1.0.
    if (!v->is_number()) return fail(key, "value " + show(*v) + " is not a number");
    double d = v->get<double>();
    if (!(d >= lo && d <= hi))
      return fail(key, "value " + show(*v) + " is out of range [" + num(lo) + ", " + num(hi) + "]");
    out = float(d);
  }

  void integer(const char* key, int lo, int hi, int& out) {
    const Json* v = get(key);
    if (!v) return;
    // The test is on the JSON type, so 3.0 is refused even though its value is whole.
    if (!v->is_number_integer()) return fail(key, "value " + show(*v) + " is not a whole number");
    long long d = v->get<long long>();
    // Compared as long long, so that a value too large for int is refused before it is narrowed.
    if (d < lo || d > hi)
      return fail(key, "value " + show(*v) + " is out of range [" + std::to_string(lo) + ", " +
                           std::to_string(hi) + "]");
    out = int(d);
  }

  void colour(const char* key, Color& out) {
    const Json* v = get(key);
    if (!v) return;
    auto bad = [&] { fail(key, "value " + show(*v) + " is not a colour \"#rrggbb\""); };
    if (!v->is_string()) return bad();
    std::string s = v->get<std::string>();
    if (s.size() != 7 || s[0] != '#') return bad();
    unsigned rgb = 0;
    for (size_t i = 1; i < 7; ++i) {
      int c = std::tolower(static_cast<unsigned char>(s[i]));
      int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
      if (d < 0) return bad();
      // Each hex digit moves the earlier ones up by four bits. "#ff8000" ends as 0xff8000, which
      // splits into 255, 128 and 0, giving about 1, 0.5 and 0 with alpha 1.
      rgb = rgb * 16 + unsigned(d);
    }
    out = Color(float((rgb >> 16) & 255) / 255.f, float((rgb >> 8) & 255) / 255.f,
                float(rgb & 255) / 255.f, 1.f);
  }

  // A string that must be one of `allowed`; out gets its index.
  void choice(const char* key, const std::vector<std::string>& allowed, int& out) {
    const Json* v = get(key);
    if (!v) return;
    // A value that is not a string drops through to the same message as an unlisted word, and out
    // keeps what the caller put there.
    if (v->is_string()) {
      for (size_t i = 0; i < allowed.size(); ++i)
        if (v->get<std::string>() == allowed[i]) {
          out = int(i);
          return;
        }
    }
    std::string list;
    for (auto& a : allowed) list += (list.empty() ? "" : ", ") + a;
    fail(key, "value " + show(*v) + " is not one of " + list);
  }

  void object(const char* key, const std::function<void(Reader&)>& body) {
    const Json* v = get(key);
    if (!v) return;
    if (!v->is_object()) return fail(key, "value " + show(*v) + " is not an object");
    Reader sub(*v, full(key), source_, err_);
    body(sub);
    sub.finish();
  }

  // Any key not read is unknown (a typo would otherwise be silently ignored).
  void finish() {
    // Call this only after the last read, since a key not yet asked for counts as unknown.
    if (!ok()) return;
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (!seen_.count(it.key())) return fail(it.key(), "unknown key (value " + show(it.value()) + ")");
  }

  // Limits object: all six, each min not above its max.
  void limits(const char* key, AxisLimits& L, float span) {
    object(key, [&](Reader& r) {
      r.number("minX", -span, span, L.minX);
      r.number("maxX", -span, span, L.maxX);
      r.number("minY", -span, span, L.minY);
      r.number("maxY", -span, span, L.maxY);
      r.number("minZ", -span, span, L.minZ);
      r.number("maxZ", -span, span, L.maxZ);
      const std::pair<const char*, std::pair<float, float>> axes[] = {
          {"X", {L.minX, L.maxX}}, {"Y", {L.minY, L.maxY}}, {"Z", {L.minZ, L.maxZ}}};
      // Runs after all six reads, and compares only if they succeeded, because a failed read
      // leaves an old value in place. Equal ends are allowed and fix the axis to one position.
      // With minY 0.5 and maxY 0.2 the message names minY and says that 0.5 is above maxY 0.2.
      for (auto& [axis, mm] : axes)
        if (r.ok() && mm.first > mm.second)
          r.fail(std::string("min") + axis,
                 "value " + num(mm.first) + " is above max" + axis + " " + num(mm.second));
    });
  }

 private:
  std::string full(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
  const Json& j_;
  std::string path_, source_;
  std::string& err_;
  std::set<std::string> seen_;
};

}  // namespace

std::optional<CharacterDef> parseCharacter(const std::string& text, const std::string& source,
                                           std::string& error) {
  // Reader takes a non-empty error as a failure, so text left from an earlier call would stop
  // every read.
  error.clear();
  Json j;
  std::string why;
  if (!parseJsonText(text, j, why)) {
    error = source + ": not valid JSON: " + why;
    return std::nullopt;
  }
  if (!j.is_object()) {
    error = source + ": the file holds " + show(j) + ", not an object";
    return std::nullopt;
  }

  CharacterDef d;
  d.file = source;
  Reader r(j, "", source, error);
  // Stays -1 when the choice fails, which keeps the table from being indexed with a bad value.
  int keyIndex = -1;
  std::vector<std::string> keys(kCharacterKeys.begin(), kCharacterKeys.end());
  r.choice("key", keys, keyIndex);
  if (keyIndex >= 0) d.key = keys[size_t(keyIndex)];
  r.integer("id", 0, 5, d.id);

  r.object("colours", [&](Reader& c) {
    c.colour("skin", d.skin);
    c.colour("cheek", d.cheek);
    c.colour("iris", d.iris);
    c.colour("lips", d.lips);
    c.colour("mouthInside", d.mouthInside);
    c.colour("eyebrow", d.eyebrow);
    c.colour("shirt", d.shirt);
    c.colour("trousers", d.trousers);
  });
  r.object("head", [&](Reader& h) {
    h.number("width", 0.7f, 1.3f, d.headWidth);
    h.number("height", 0.8f, 1.4f, d.headHeight);
    h.number("depth", 0.7f, 1.3f, d.headDepth);
    h.number("jaw", 0.6f, 1.2f, d.jaw);
    h.number("chin", -0.1f, 0.3f, d.chin);
    h.number("cheeks", 0.0f, 0.25f, d.cheeks);
  });
  r.object("eyes", [&](Reader& e) {
    e.number("spacing", 0.2f, 0.5f, d.eyeSpacing);
    e.number("height", -0.1f, 0.4f, d.eyeHeight);
    e.number("size", 0.1f, 0.3f, d.eyeSize);
    e.number("pupil", 0.25f, 0.7f, d.pupilSize);
  });
  r.object("nose", [&](Reader& n) {
    // The words must stand in the order of the NoseStyle enumerators, because the index is cast to
    // the enum: "long" gives 1, NoseStyle::Long. Starting at 0 keeps the cast valid when the read
    // fails. Ears and hair work the same way.
    int style = 0;
    n.choice("style", {"round", "long", "button"}, style);
    d.noseStyle = NoseStyle(style);
    n.number("size", 0.06f, 0.3f, d.noseSize);
    n.number("length", 0.05f, 0.4f, d.noseLength);
    n.number("height", -0.35f, 0.1f, d.noseHeight);
  });
  r.object("ears", [&](Reader& e) {
    int style = 0;
    e.choice("style", {"round", "pointy", "floppy"}, style);
    d.earStyle = EarStyle(style);
    e.number("size", 0.12f, 0.45f, d.earSize);
    e.number("height", -0.3f, 0.3f, d.earHeight);
  });
  r.object("mouth", [&](Reader& m) {
    m.number("width", 0.25f, 0.8f, d.mouthWidth);
    m.number("height", -0.75f, -0.25f, d.mouthHeight);
    m.number("lips", 0.015f, 0.08f, d.lipThickness);
  });
  r.object("eyebrows", [&](Reader& b) {
    b.number("thickness", 0.02f, 0.12f, d.browThickness);
    b.number("length", 0.12f, 0.4f, d.browLength);
    b.number("lift", 0.05f, 0.3f, d.browLift);
  });
  r.object("hair", [&](Reader& h) {
    int style = 0;
    h.choice("style", {"spiky", "bob", "curly", "mohawk", "bun", "tuft"}, style);
    d.hairStyle = HairStyle(style);
    // Starts at 0 because the table is indexed below even when the read has failed.
    int c = 0;
    h.choice("colour", std::vector<std::string>(kHairColourNames.begin(), kHairColourNames.end()), c);
    d.hairColour = kHairColourNames[size_t(c)];
  });
  r.object("body", [&](Reader& b) { b.number("width", 0.5f, 1.2f, d.bodyWidth); });
  r.object("controllers", [&](Reader& c) {
    // All fourteen controllers must be present, each with limits between -2 and 2.
    for (int i = 0; i < kControllerCount; ++i)
      c.limits(kControllerNames[size_t(i)], d.limits[size_t(i)], 2.0f);
  });
  r.object("eyeTarget", [&](Reader& e) {
    e.limits("limits", d.eyeTarget, 3.0f);
    e.number("top_Y", -1.0f, 0.0f, d.topY);
    e.number("bot_Y", 0.0f, 1.0f, d.botY);
  });
  // Checks the top level only; each nested object was checked when its own body ended.
  r.finish();
  // After a failure d may be only partly filled, so it is dropped.
  if (!error.empty()) return std::nullopt;
  return d;
}

std::optional<CharacterDef> loadCharacter(const std::string& path, std::string& error) {
  std::string text;
  if (!files::readWhole(path, kMaxCharacterFileBytes, text, &error)) return std::nullopt;
  // The path doubles as the source name, so that messages point to the file.
  return parseCharacter(text, path, error);
}

std::shared_ptr<const CharacterDef> checkedCharacter(const std::string& resourceFolder, const std::string& key,
                                                     std::string& error) {
  // Keyed by path and not by the key as typed, so "zefi" and "Zefi" share one entry while another
  // resource folder gets its own.
  static std::map<std::string, std::shared_ptr<const CharacterDef>> checked;
  const int index = characterIndex(key);
  if (index < 0) {
    error = "unknown character \"" + key + "\"";
    return nullptr;
  }
  const std::string path = characterPath(resourceFolder, key);
  // A hit leaves error as it was, so callers should judge success by the returned pointer and not
  // by the text.
  if (auto it = checked.find(path); it != checked.end()) return it->second;
  auto def = loadCharacter(path, error);
  if (!def) return nullptr;
  const char* want = kCharacterKeys[size_t(index)];
  // Catches a valid file stored under another character's name, such as one with key "Orlek" in
  // zefi.json.
  if (def->key != want) {
    error = def->file + ": field \"key\": value \"" + def->key + "\" does not match the scene " + want;
    return nullptr;
  }
  auto kept = std::make_shared<const CharacterDef>(std::move(*def));
  checked.emplace(path, kept);
  return kept;
}

}  // namespace mw
