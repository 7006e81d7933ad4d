/*
 * Holds a key-value store as one JSON object in memory. load() fills it from a file and remembers
 * the path, the getters return the caller's default for a missing key or an unsuitable type, and
 * the setters change memory only. Nothing reaches the disk until save() writes the whole object
 * back, so load() has to come first.
 */
#include "engine/core/prefs.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "platform/files.h"

namespace mw {

namespace {

// Booleans, nulls, arrays and objects are refused.
bool storable(const nlohmann::json& v) {
  return v.is_number_integer() || v.is_number_float() || v.is_string();
}

}  // namespace

Prefs& Prefs::instance() {
  static Prefs p;
  return p;
}

// There is one shared instance, so opening another path replaces the data for every holder of the
// reference and drops unsaved changes.
Prefs& Prefs::open(const std::string& path) {
  instance().load(path);
  return instance();
}

bool Prefs::load(const std::string& path) {
  // Set before anything can fail, so a later save() writes to this path even after a failed load.
  path_ = path;
  data_ = nlohmann::json::object();
  dirty_ = false;
  if (!files::exists(path)) return true;
  std::string text, err;
  if (!files::readWhole(path, kMaxFileBytes, text, &err)) {
    Log::write("Prefs: " + err + "; starting empty");
    return false;
  }
  std::string why;
  if (loadText(text, why)) return true;
  // The next save() overwrites the file at path, so the unreadable text is first copied beside it.
  std::string copy = path + ".damaged";
  bool kept = files::writeWhole(copy, text, &err);
  Log::write("Prefs: damaged store file " + path + " (" + why + "); starting empty" +
             (kept ? ", copy kept as " + copy : ", no copy could be kept: " + err));
  return false;
}

bool Prefs::loadText(const std::string& text, std::string& why) {
  // Cleared first, so rejected text leaves an empty store and not the previous contents.
  data_ = nlohmann::json::object();
  dirty_ = false;
  nlohmann::json j;
  std::string reason;
  if (!parseJsonText(text, j, reason)) {
    why = "not JSON: " + reason;
  } else if (!j.is_object()) {
    why = "not an object";
  } else {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!storable(it.value())) {
        why = "key '" + it.key() + "' holds neither an int, a float nor a string";
        // One unsuitable value rejects the whole text; data_ is assigned only after each entry has
        // passed.
        return false;
      }
    data_ = std::move(j);
    return true;
  }
  return false;
}

int Prefs::getInt(const std::string& key, int def) const {
  auto it = data_.find(key);
  if (it == data_.end() || !it->is_number_integer()) return def;
  // Read unsigned numbers as unsigned: one above the signed range must not wrap round.
  if (it->is_number_unsigned())
    return it->get<uint64_t>() > uint64_t(std::numeric_limits<int>::max()) ? def : int(it->get<uint64_t>());
  // Signed values get here: negative numbers from a file and those stored by setInt.
  long long v = it->get<long long>();
  if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return def;
  return int(v);
}

float Prefs::getFloat(const std::string& key, float def) const {
  auto it = data_.find(key);
  // Integers are accepted too, so a stored 3 reads as 3.0, while getInt returns the default for a
  // stored 3.0.
  if (it == data_.end() || !it->is_number()) return def;
  double v = it->get<double>();
  // A number beyond the float range is no float value (it would read as infinity).
  if (!(std::fabs(v) <= double(std::numeric_limits<float>::max()))) return def;
  return float(v);
}

std::string Prefs::getString(const std::string& key, const std::string& def) const {
  auto it = data_.find(key);
  if (it == data_.end() || !it->is_string()) return def;
  return it->get<std::string>();
}

void Prefs::setInt(const std::string& key, int v) {
  data_[key] = v;
  dirty_ = true;
}

void Prefs::setFloat(const std::string& key, float v) {
  // JSON has no NaN or infinity: the library would write null, and loadText would then reject the
  // whole file.
  if (!std::isfinite(v)) {
    Log::write("Prefs: '" + key + "' cannot hold a value that is not a finite number; kept as it was");
    return;
  }
  data_[key] = v;
  dirty_ = true;
}

void Prefs::setString(const std::string& key, const std::string& v) {
  data_[key] = v;
  dirty_ = true;
}

bool Prefs::hasKey(const std::string& key) const { return data_.contains(key); }

void Prefs::deleteKey(const std::string& key) {
  // erase returns the number of keys removed, so deleting an absent key does not mark the store as
  // changed.
  if (data_.erase(key)) dirty_ = true;
}

void Prefs::deleteAll() {
  if (!data_.empty()) dirty_ = true;
  data_ = nlohmann::json::object();
}

bool Prefs::save() {
  if (path_.empty()) {
    Log::write("Prefs: no store file opened; nothing saved");
    return false;
  }
  std::string err;
  // On failure dirty_ keeps its value, so unsaved changes still show as unsaved.
  if (!files::writeWhole(path_, savedText(), &err)) {
    Log::write("Prefs: cannot write the store: " + err);
    return false;
  }
  dirty_ = false;
  return true;
}

std::string Prefs::savedText() const {
  // Invalid UTF-8 in a string is replaced rather than failing the whole save.
  return data_.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace mw
