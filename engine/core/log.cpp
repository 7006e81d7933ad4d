/*
 * Appends each line to one in-memory list and echoes it to a stream, stderr until setEcho changes
 * it. The searches read that list, so they work with the echo off.
 */
#include "engine/core/log.h"

namespace mw {
namespace {
std::vector<std::string>& store() {
  static std::vector<std::string> s;
  return s;
}
std::FILE*& echo() {
  static std::FILE* f = stderr;
  return f;
}
}  // namespace

void Log::write(const std::string& line) {
  store().push_back(line);
  if (std::FILE* f = echo()) {
    std::fprintf(f, "%s\n", line.c_str());
    // Flushed per line, so the echo is complete even if the process dies right after.
    std::fflush(f);
  }
}
const std::vector<std::string>& Log::lines() { return store(); }
void Log::clear() { store().clear(); }
void Log::setEcho(std::FILE* f) { echo() = f; }
bool Log::contains(const std::string& line) {
  for (auto& l : store())
    if (l == line) return true;
  return false;
}
int Log::countPrefix(const std::string& prefix) {
  int n = 0;
  for (auto& l : store())
    if (l.rfind(prefix, 0) == 0) ++n;
  return n;
}

}  // namespace mw
