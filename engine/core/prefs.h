// The persistent key-value store: ints, floats and strings by key, kept as one JSON file
// in the data folder. Loaded when opened, written on save(), whole or not at all.
// The game uses one process-wide store (instance()); tests make their own.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace mw {

class Prefs {
 public:
  Prefs() = default;  // empty, with no file until load()

  // The process-wide store, and opening it on a file (what it held before is dropped).
  static Prefs& instance();
  static Prefs& open(const std::string& path);

  // Replaces the contents with those of the file. A missing file is an empty store (true).
  // A damaged file (not JSON, not an object, a value that is not an int, float or string):
  // one log line naming it, an empty store, a copy kept as "<file>.damaged", and false.
  // The damaged file itself is left alone until the next save.
  bool load(const std::string& path);
  // The reader behind load(), on text already read: replaces the contents and is true,
  // or leaves the store empty, says in `why` what is damaged ("not JSON", "not an
  // object", "key 'k' holds …") and is false. The path and the file are not touched.
  bool loadText(const std::string& text, std::string& why);
  const std::string& path() const { return path_; }
  // A store file larger than this is not read.
  static constexpr size_t kMaxFileBytes = 16 << 20;

  // A missing key, or a key holding another type, reads as the caller's default
  // (getFloat also reads ints).
  int getInt(const std::string& key, int def = 0) const;
  float getFloat(const std::string& key, float def = 0) const;
  std::string getString(const std::string& key, const std::string& def = "") const;
  void setInt(const std::string& key, int v);
  void setFloat(const std::string& key, float v);  // NaN and infinities: refused, logged
  void setString(const std::string& key, const std::string& v);
  bool hasKey(const std::string& key) const;
  void deleteKey(const std::string& key);
  void deleteAll();

  // Writes the file (temporary file, flush to disk, rename). False and a log line when
  // it cannot; the values stay in memory.
  bool save();
  // The text save() writes.
  std::string savedText() const;
  bool dirty() const { return dirty_; }
  // Every key and value (the state dump's view).
  const nlohmann::json& json() const { return data_; }

 private:
  std::string path_;
  nlohmann::json data_ = nlohmann::json::object();
  bool dirty_ = false;
};

}  // namespace mw
