/*
 * Turns permission requests into questions put by a child process, without blocking the caller. A
 * request either finds a lasting answer in known_ or joins waiting_ and queue_; deliverDue, called
 * again and again, runs the due callbacks, polls the open question and then shows the next.
 * Answers pass through due_, so a callback runs at the earliest on the following deliverDue call.
 */
#include "platform/sdl/desktop_permissions.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

#include "platform/services_recorder.h"

extern char** environ;

namespace mw {

// Waiting after the signal reaps the child, so no zombie stays behind; it blocks until that
// program has ended.
ProcessPermissionDialog::~ProcessPermissionDialog() {
  if (child_ > 0) {
    kill(child_, SIGTERM);
    waitpid(child_, nullptr, 0);
  }
}

bool ProcessPermissionDialog::show(const std::string& title, const std::string& message) {
  if (child_ > 0 || command_.empty()) return false;
  std::vector<std::string> args = command_;
  args.push_back(title);
  args.push_back(message);
  // These pointers reach into the strings of args, so args must stay unchanged until posix_spawn
  // returns. It does not search PATH: command_[0] has to be a path.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  child_ = pid;
  return true;
}

std::optional<PermissionAnswer> ProcessPermissionDialog::poll() {
  if (child_ <= 0) return std::nullopt;
  int status = 0;
  pid_t r = waitpid(child_, &status, WNOHANG);
  if (r == 0) return std::nullopt;  // still open
  child_ = 0;
  if (r >= 0 && WIFEXITED(status)) {
    switch (WEXITSTATUS(status)) {
      case 0: return PermissionAnswer::Granted;
      case 1: return PermissionAnswer::Denied;
      case 2: return PermissionAnswer::DeniedDontAskAgain;
      default: break;
    }
  }
  if (log_) log_("Permissions: the question could not be put on the screen; refused this once");
  return PermissionAnswer::Denied;
}

DesktopPermissions::DesktopPermissions(ServicesRecorder& rec, std::function<void(const std::string&)> log,
                                       std::unique_ptr<PermissionDialog> dialog)
    : rec_(rec), log_(std::move(log)), dialog_(std::move(dialog)) {}

std::string DesktopPermissions::question(Permission p) {
  switch (p) {
    case Permission::Camera: return "Mugwrinkle would like to use the camera.";
    case Permission::WriteStorage: return "Mugwrinkle would like to save pictures.";
  }
  return "";
}

bool DesktopPermissions::isGranted(Permission p) {
  rec_.query("hasPermission");
  auto it = known_.find(p);
  return it != known_.end() && it->second == PermissionAnswer::Granted;
}

void DesktopPermissions::request(Permission p, PermissionAnswerFn answer) {
  rec_.permissionRequest(permissionString(p));
  auto it = known_.find(p);
  if (it != known_.end()) {  // granted, or refused for good: no question
    rec_.permissionAnswer(permissionString(p), permissionAnswerName(it->second));
    due_.push_back({std::move(answer), {p, it->second}});
    return;
  }
  auto& list = waiting_[p];
  list.push_back(std::move(answer));
  // A second Camera request before the answer finds the list at size 2 and shares the first one's
  // question, even one already on the screen.
  if (list.size() == 1) queue_.push_back(p);  // one question per permission
}

void DesktopPermissions::answer(Permission p, PermissionAnswer a, bool remember) {
  // A plain Denied is not kept, so a later request asks again; Granted and DeniedDontAskAgain hold
  // for this run.
  if (remember && a != PermissionAnswer::Denied) known_[p] = a;
  rec_.permissionAnswer(permissionString(p), permissionAnswerName(a));
  for (auto& fn : waiting_[p]) due_.push_back({std::move(fn), {p, a}});
  waiting_.erase(p);
}

void DesktopPermissions::deliverDue() {
  // First what earlier frames decided: answers never come in the frame that asked.
  auto due = std::move(due_);
  // A callback may call request, which can append to due_; looping over the moved-out list keeps
  // the iteration valid.
  due_.clear();
  for (auto& [fn, pa] : due)
    if (fn) fn(pa.first, pa.second);

  if (open_) {
    std::optional<PermissionAnswer> a = dialog_->poll();
    if (!a) return;  // still on the screen
    Permission p = *open_;
    open_.reset();
    answer(p, *a, true);
  }
  // When a question can't be shown the loop goes straight on, so three such questions are refused
  // in one call.
  while (!open_ && !queue_.empty()) {
    Permission p = queue_.front();
    queue_.pop_front();
    if (dialog_ && dialog_->show("Permission", question(p))) {
      open_ = p;
    } else {
      // Nobody was asked: refused this once, and nothing kept.
      if (log_) log_(std::string("Permissions: no way to ask; ") + permissionString(p) + " denied");
      answer(p, PermissionAnswer::Denied, false);
    }
  }
}

}  // namespace mw
