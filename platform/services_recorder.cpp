/*
 * Logs platform service calls as JSON held in memory. Permissions, analytics, urls and notes go to
 * a list of their own and, through call(), to one shared log in order. Queries raise a counter and
 * stay out of that log. json() joins it all into one object.
 */
#include "platform/services_recorder.h"

namespace mw {

// Works on a copy, so the entry in the service's own list carries no service or seq. The seq is
// the log's length before the append: the first call gets 0.
void ServicesRecorder::call(const std::string& service, const Json& entry) {
  Json c = entry;
  c["service"] = service;
  c["seq"] = calls_.size();
  calls_.push_back(std::move(c));
}

void ServicesRecorder::permissionRequest(const std::string& permission) {
  Json e = {{"op", "request"}, {"permission", permission}};
  permissions_.push_back(e);
  call("permissions", e);
}

void ServicesRecorder::permissionAnswer(const std::string& permission, const std::string& answer) {
  Json e = {{"op", "answer"}, {"permission", permission}, {"answer", answer}};
  permissions_.push_back(e);
  call("permissions", e);
}

void ServicesRecorder::analytics(const std::string& name, const Json& data) {
  Json e = {{"name", name}, {"data", data}};
  analytics_.push_back(e);
  call("analytics", e);
}

void ServicesRecorder::url(const std::string& u) {
  urls_.push_back(u);
  call("urls", {{"url", u}});
}

void ServicesRecorder::query(const std::string& what) { ++queries_[what]; }

void ServicesRecorder::note(const std::string& service, const Json& entry) {
  Json& list = notes_[service];
  if (!list.is_array()) list = Json::array();
  list.push_back(entry);
  call(service, entry);
}

nlohmann::json ServicesRecorder::json() const {
  Json j = {{"permissions", permissions_},
            {"analytics", analytics_}, {"urls", urls_}, {"prefs", Json::object()},
            {"calls", calls_}};
  Json q = Json::object();
  for (auto& [k, n] : queries_) q[k] = n;
  j["queries"] = q;
  // Notes are written last, so a service noted as "calls" would replace that list here.
  for (auto& [k, v] : notes_) j[k] = v;
  return j;
}

void ServicesRecorder::clear() { *this = ServicesRecorder(); }

}  // namespace mw
