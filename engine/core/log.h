// The engine's log: every line is kept in memory (the state dump shows them) and echoed
// to stderr or to a log file. Game code logs the system's own texts here and goes on.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace mw {

class Log {
 public:
  static void write(const std::string& line);
  static const std::vector<std::string>& lines();
  static void clear();
  // Echo target: nullptr keeps lines in memory only. The log does not own the file.
  static void setEcho(std::FILE* f);
  // True when some line equals `line` exactly.
  static bool contains(const std::string& line);
  // Number of lines that start with `prefix`.
  static int countPrefix(const std::string& prefix);
};

}  // namespace mw
