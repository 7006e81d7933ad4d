// The permissions of headless runs: nothing is granted until the script answers, and a
// request waits until an answer for its permission is set; it is then answered at the
// next pollEvents (a later frame, on the main thread), as a person would.
#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/permissions.h"

namespace mw {

class ServicesRecorder;

class ScriptedPermissions : public PermissionService {
 public:
  ScriptedPermissions(ServicesRecorder& rec, std::function<void(const std::string&)> log)
      : rec_(rec), log_(std::move(log)) {}

  bool isGranted(Permission p) override;
  void request(Permission p, PermissionAnswerFn answer) override;

  // The answer to give `platformString` from now on (the script's `answer`). A string
  // naming no permission of ours is logged and kept nowhere.
  void setAnswer(const std::string& platformString, PermissionAnswer answer);
  // Answers the requests whose permission has an answer (the platform's pollEvents).
  void deliverDue();
  int pending() const { return int(pending_.size()); }
  nlohmann::json pendingJson() const;  // the platform strings still waiting

 private:
  struct Pending {
    Permission permission;
    PermissionAnswerFn answer;
  };
  ServicesRecorder& rec_;
  std::function<void(const std::string&)> log_;
  std::map<Permission, PermissionAnswer> answers_;
  std::vector<Pending> pending_;
};

}  // namespace mw
