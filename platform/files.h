// Small file helpers shared by the platform backends: whole-or-nothing writes,
// appended lines, folders made on demand and fresh temporary folders.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mw::files {

// Writes to "<path>.tmp", flushes and renames over `path`; on failure nothing at
// `path` changes and `error` names what went wrong.
bool writeWhole(const std::string& path, const std::string& bytes, std::string* error = nullptr);
bool writeWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error = nullptr);
// Appends one line (a newline is added) to a log-like file, creating it as needed.
bool appendLine(const std::string& path, const std::string& line);
bool readAll(const std::string& path, std::string& out);
// mkdir -p; true when the folder exists afterwards.
bool ensureFolder(const std::string& path);
// A new, empty folder under the system's temporary folder ("" on failure).
std::string makeTempFolder(const std::string& stem);
// Joins with exactly one '/'.
std::string join(const std::string& a, const std::string& b);

}  // namespace mw::files
