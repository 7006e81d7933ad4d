/*
 * Holds the parts the backends share: the words for permission answers, the search for the
 * packaged assets and the log line with its stderr fallback.
 */
#include "platform/platform.h"

#include <cstdio>
#include <filesystem>

namespace mw {

const char* permissionAnswerName(PermissionAnswer a) {
  switch (a) {
    case PermissionAnswer::Granted: return "granted";
    case PermissionAnswer::Denied: return "denied";
    case PermissionAnswer::DeniedDontAskAgain: return "denied_dont_ask";
  }
  return "denied";
}

// `out` is written only when the word is recognised; otherwise it keeps its value.
bool parsePermissionAnswer(const std::string& s, PermissionAnswer& out) {
  if (s == "granted") out = PermissionAnswer::Granted;
  else if (s == "denied") out = PermissionAnswer::Denied;
  else if (s == "denied_dont_ask") out = PermissionAnswer::DeniedDontAskAgain;
  else return false;
  return true;
}

std::string Platform::packagedResourceFolder() {
  // The search runs once per process, on the first call; later calls return the stored path.
  static const std::string folder = [] {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // An unreadable link or a missing "assets" folder falls through to the source tree.
    if (!ec) {
      fs::path beside = exe.parent_path() / "assets";
      if (fs::is_directory(beside, ec)) return beside.string();
    }
    return std::string(MW_SOURCE_DIR) + "/assets";
  }();
  return folder;
}

void Platform::log(const std::string& line) const {
  if (logSink_) logSink_(line);
  else std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace mw
