/*
 * Matches waiting requests with scripted answers. request queues in pending_, setAnswer fills
 * answers_, and deliverDue calls the handlers of those that match. An answer stays set, so it also
 * serves later requests, and isGranted sees it even before the delivery.
 */
#include "platform/headless/scripted_permissions.h"

#include "platform/services_recorder.h"

namespace mw {

bool ScriptedPermissions::isGranted(Permission p) {
  rec_.query("hasPermission");
  auto it = answers_.find(p);
  return it != answers_.end() && it->second == PermissionAnswer::Granted;
}

void ScriptedPermissions::request(Permission p, PermissionAnswerFn answer) {
  rec_.permissionRequest(permissionString(p));
  pending_.push_back({p, std::move(answer)});
}

void ScriptedPermissions::setAnswer(const std::string& platformString, PermissionAnswer answer) {
  std::optional<Permission> p = permissionFromString(platformString);
  if (!p) {
    if (log_) log_("Permissions: an answer for the unknown permission '" + platformString + "' is ignored");
    return;
  }
  answers_[*p] = answer;
}

void ScriptedPermissions::deliverDue() {
  // Answer handlers may ask again: take the list first.
  std::vector<Pending> waiting = std::move(pending_);
  // A moved-from vector has no promised content, so it is emptied before anything is queued again.
  // Requests made by a handler land here and wait for the next call.
  pending_.clear();
  for (auto& w : waiting) {
    auto it = answers_.find(w.permission);
    if (it == answers_.end()) {
      // No answer yet: it goes back to waiting, unrecorded.
      pending_.push_back(std::move(w));
      continue;
    }
    rec_.permissionAnswer(permissionString(w.permission), permissionAnswerName(it->second));
    if (w.answer) w.answer(w.permission, it->second);
  }
}

nlohmann::json ScriptedPermissions::pendingJson() const {
  nlohmann::json out = nlohmann::json::array();
  for (auto& w : pending_) out.push_back(permissionString(w.permission));
  return out;
}

}  // namespace mw
