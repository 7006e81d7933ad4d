// The one door to files for every layer: bounded whole-file reads, the one
// whole-or-nothing file writer (and its unsynced form for the disk cache), appended lines, removal, folders made on demand, folder
// listings, fresh temporary folders and the plain-file-name check. Every failure is told
// in one shape: "cannot <step> <file>: <reason>".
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
  std::string reason() const;   // strerror(errnum)
  std::string message() const;  // "cannot create <file>: <reason>" …
};

// The whole-or-nothing writer: "<path>.tmp" beside the target, written, flushed to
// disk, renamed over `path`, then the folder flushed so the rename lasts too. On failure
// the temporary file is removed, `path` keeps its old content and `failure` says why.
// makeFolders: create the missing folders above `path` first.
bool writeWholeOrFail(const std::string& path, const void* data, size_t size, bool makeFolders,
                      WriteFailure* failure);

// The same, for a file that must not exist yet: the finished temporary file is linked
// to `path` only if nothing is there (never replacing it), with permission bits `mode`.
// A taken name fails at Step::Rename with EEXIST and leaves no file behind.
bool writeWholeNew(const std::string& path, const void* data, size_t size, unsigned mode, bool makeFolders,
                   WriteFailure* failure);

// writeWholeOrFail with the folders made and the error as WriteFailure::message().
bool writeWhole(const std::string& path, const std::string& bytes, std::string* error = nullptr);
bool writeWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error = nullptr);
// As writeWhole, but nothing waits for the disk: after a crash of the program the file
// is whole or untouched (the rename), but a power cut may leave it short or empty. For
// what is made again whenever it reads back damaged (the disk cache's entries).
bool writeWholeUnsynced(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error = nullptr);
// Appends one line (a newline is added) to a log-like file, creating it as needed.
bool appendLine(const std::string& path, const std::string& line);
// Reads a whole regular file of at most maxBytes (the caller names what it accepts; a
// larger file is refused unread). On failure `out` is empty and `error` says
// "cannot open|read <path>: <reason>".
bool readWhole(const std::string& path, size_t maxBytes, std::string& out, std::string* error = nullptr);
bool readWhole(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string* error = nullptr);
// Limits callers name for files of their kind.
constexpr size_t kKiB = size_t(1) << 10, kMiB = size_t(1) << 20;

// Something (a file, a folder, a dangling link …) is at `path`.
bool exists(const std::string& path);
// A regular file (or a link to one) is at `path`.
bool isFile(const std::string& path);
bool isFolder(const std::string& path);
// Removes a file; true when nothing is at `path` afterwards (a missing file counts).
bool removeFile(const std::string& path, std::string* error = nullptr);
// Removes a folder and everything in it; true when it is gone afterwards.
bool removeTree(const std::string& path);
// The regular files under `folder` (every level) whose names end in `suffix`, sorted;
// empty when the folder is missing.
std::vector<std::string> listFiles(const std::string& folder, const std::string& suffix);
// mkdir -p; true when the folder exists afterwards, else "cannot create <path>: <reason>".
bool ensureFolder(const std::string& path, std::string* error = nullptr);
// A new, empty folder under the system's temporary folder ("" on failure).
std::string makeTempFolder(const std::string& stem);
// Joins with exactly one '/'.
std::string join(const std::string& a, const std::string& b);

// A name that stays inside the folder it is joined to: not empty, not "." or "..", no
// '/', '\\' or NUL, at most kMaxFileNameBytes bytes (the file system's own limit).
constexpr size_t kMaxFileNameBytes = 255;
bool isPlainFileName(const std::string& name);

}  // namespace mw::files
