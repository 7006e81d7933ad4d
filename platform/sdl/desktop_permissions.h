// The desktop's runtime permissions: a question in a dialog of its own (a separate
// process showing a message box, so the game's frame loop never waits), one question
// at a time, each answer handed over on a later frame on the main thread (deliverDue,
// from pollEvents). What was answered is remembered for this run only: the game keeps
// the answers between runs in its own store.
#pragma once
#include <sys/types.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/permissions.h"

namespace mw {

class ServicesRecorder;

// One question on the screen.
class PermissionDialog {
 public:
  virtual ~PermissionDialog() = default;
  // Puts the question up; false when there is no way to ask.
  virtual bool show(const std::string& title, const std::string& message) = 0;
  // The person's answer once a button was pressed (the question is then gone); nothing
  // while it is still open. A dialog that went away without an answer gives Denied.
  virtual std::optional<PermissionAnswer> poll() = 0;
};

// Runs `command` plus the title and the message as a program of its own and reads the
// answer from its exit status: 0 allow, 1 refuse, 2 refuse and don't ask again,
// anything else (or a signal) no answer, taken as a refusal this once and said in the
// log (a desktop with no way to put a message box up lands here). Closing the dialog
// ends the program.
class ProcessPermissionDialog : public PermissionDialog {
 public:
  explicit ProcessPermissionDialog(std::vector<std::string> command, std::function<void(const std::string&)> log = {})
      : command_(std::move(command)), log_(std::move(log)) {}
  ~ProcessPermissionDialog() override;
  bool show(const std::string& title, const std::string& message) override;
  std::optional<PermissionAnswer> poll() override;

 private:
  std::vector<std::string> command_;
  std::function<void(const std::string&)> log_;
  pid_t child_ = 0;
};

class DesktopPermissions : public PermissionService {
 public:
  // `dialog` null: nobody can be asked (every request is refused this once).
  DesktopPermissions(ServicesRecorder& rec, std::function<void(const std::string&)> log,
                     std::unique_ptr<PermissionDialog> dialog);

  bool isGranted(Permission p) override;
  void request(Permission p, PermissionAnswerFn answer) override;

  // Hands over the answers due, looks at the open question, puts up the next one.
  void deliverDue();
  bool asking() const { return open_.has_value(); }

  // The question's text for each permission.
  static std::string question(Permission p);

 private:
  void answer(Permission p, PermissionAnswer a, bool remember);

  ServicesRecorder& rec_;
  std::function<void(const std::string&)> log_;
  std::unique_ptr<PermissionDialog> dialog_;
  std::map<Permission, PermissionAnswer> known_;  // this run's answers (never "denied")
  std::map<Permission, std::vector<PermissionAnswerFn>> waiting_;  // by permission, asked once
  std::deque<Permission> queue_;                                   // questions not yet shown
  std::optional<Permission> open_;                                 // the question on screen
  std::vector<std::pair<PermissionAnswerFn, std::pair<Permission, PermissionAnswer>>> due_;
};

}  // namespace mw
