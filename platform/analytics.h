// Named analytics events with key-value data.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace mw {

class ServicesRecorder;

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void event(const std::string& name, const nlohmann::json& data) = 0;
};

class NullAnalytics : public AnalyticsService {
 public:
  void event(const std::string&, const nlohmann::json&) override {}
};

// The desktop and headless form: every event recorded for the dump and appended as one
// JSON line to "analytics.jsonl" in the data folder (asked for at each event).
class FileAnalytics : public AnalyticsService {
 public:
  FileAnalytics(ServicesRecorder& rec, std::function<std::string()> dataFolder)
      : rec_(rec), dataFolder_(std::move(dataFolder)) {}
  void event(const std::string& name, const nlohmann::json& data) override;

 private:
  ServicesRecorder& rec_;
  std::function<std::string()> dataFolder_;
};

}  // namespace mw
