// Small file helpers shared by every layer: the one whole-or-nothing file writer,
// appended lines, folders made on demand and fresh temporary folders.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mw::files {

// Points inside a whole-file write, in order, for tests that kill a writer part way.
enum class WriteStage { Opened, HalfWritten, Written, Synced, Renamed };
using WriteStageHook = void (*)(WriteStage);
// One hook for the whole process (nullptr: none); it sees every whole-file write.
void setWriteStageHook(WriteStageHook hook);

// Which step of a whole-file write failed, on which file (the temporary one, or the
// target for Rename) and with which errno, so each caller can word its own message.
struct WriteFailure {
  enum class Step { Create, Write, Flush, Close, Rename };
  Step step = Step::Create;
  std::string file;
  int errnum = 0;
  std::string reason() const;  // strerror(errnum)
};

// The whole-or-nothing writer: "<path>.tmp" beside the target, written, flushed to
// disk, renamed over `path`, then the folder flushed so the rename lasts too. On failure
// the temporary file is removed, `path` keeps its old content and `failure` says why.
// makeFolders: create the missing folders above `path` first.
bool writeWholeOrFail(const std::string& path, const void* data, size_t size, bool makeFolders,
                      WriteFailure* failure);

// writeWholeOrFail with the folders made and the error as "<path>: <reason>".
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
