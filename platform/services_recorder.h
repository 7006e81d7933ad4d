// Keeps every call made to the platform services as JSON, for tests and for the
// state dump's "services": one list per service plus every call in order.
#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace mw {

class ServicesRecorder {
 public:
  using Json = nlohmann::json;

  void permissionRequest(const std::string& permission);
  void permissionAnswer(const std::string& permission, const std::string& answer);
  void analytics(const std::string& name, const Json& data);
  void url(const std::string& url);
  // Queries that games poll every frame are counted rather than listed.
  void query(const std::string& what);
  // Anything else a backend wants the dump to show ("camera", "audio" …).
  void note(const std::string& service, const Json& entry);

  // {"permissions": [...], "analytics": [...],
  //  "urls": [...], "prefs": {}, "queries": {...}, "calls": [...]}
  Json json() const;
  void clear();

 private:
  void call(const std::string& service, const Json& entry);
  Json permissions_ = Json::array(),
       analytics_ = Json::array(), urls_ = Json::array(), calls_ = Json::array();
  std::map<std::string, Json> notes_;
  std::map<std::string, long> queries_;
};

}  // namespace mw
