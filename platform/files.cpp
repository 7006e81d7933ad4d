/*
 * Reads and writes whole files and handles folders and names, on POSIX calls and std::filesystem.
 * Apart from appendLine(), the writers go through writeWholeImpl(), which fills a temporary file
 * beside the target and gives it the real name only once it is complete. Both readWhole() forms
 * share readInto(), which enforces the size limit. Failures come back as return values, and many
 * functions also fill in a reason when the caller passes a place for it.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace mw::files {

namespace fs = std::filesystem;

namespace {

// Atomic, so one thread can set the hook while another is writing; null means that no stage is
// reported.
std::atomic<WriteStageHook> gStageHook{nullptr};

void stage(WriteStage s) {
  if (WriteStageHook hook = gStageHook.load(std::memory_order_relaxed)) hook(s);
}

bool writeAll(int fd, const uint8_t* p, size_t n) {
  // write() may take fewer bytes than asked, so the loop continues from where it stopped, and a
  // call interrupted by a signal is repeated. On false, errno still holds the cause for the
  // caller.
  while (n > 0) {
    ssize_t k = ::write(fd, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += k;
    n -= size_t(k);
  }
  return true;
}

}  // namespace

void setWriteStageHook(WriteStageHook hook) { gStageHook.store(hook); }

std::string WriteFailure::reason() const { return std::strerror(errnum); }

std::string WriteFailure::message() const {
  const char* what = step == Step::Create  ? "create"
                     : step == Step::Write ? "write"
                     : step == Step::Flush ? "flush"
                     : step == Step::Close ? "close"
                                           : "rename over";
  return std::string("cannot ") + what + " " + file + ": " + reason();
}

namespace {

// The whole-file write of both forms: replacing rename, or a link that never replaces.
// sync: wait until the file and the rename are on the disk.
bool writeWholeImpl(const std::string& path, const void* data, size_t size, bool makeFolders, bool exclusive,
                    unsigned mode, bool sync, WriteFailure* failure) {
  // The name is fixed per target, so two writes to the same path must not run at the same time.
  const std::string tmp = path + ".tmp";
  // Records the failed step; the temporary file never outlives a failure.
  auto fail = [&](WriteFailure::Step step, const std::string& file, int errnum, int fd) {
    if (fd >= 0) ::close(fd);
    // A failed create leaves no temporary file of this call to remove.
    if (step != WriteFailure::Step::Create) ::unlink(tmp.c_str());
    // errnum was taken by the caller before close() and unlink() could change errno; a 0 is
    // recorded as EIO so that the failure still has a reason.
    if (failure) *failure = WriteFailure{step, file, errnum ? errnum : EIO};
    return false;
  };
  fs::path parent = fs::path(path).parent_path();
  if (makeFolders && !parent.empty()) {
    // A folder that cannot be made shows up as the create failing just below.
    std::error_code ec;
    fs::create_directories(parent, ec);
  }
  // O_TRUNC clears what an interrupted write may have left under this name. In the exclusive form
  // a symbolic link there makes the open fail instead of redirecting the data.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (exclusive ? O_NOFOLLOW : 0), mode);
  if (fd < 0) return fail(WriteFailure::Step::Create, tmp, errno, -1);
  stage(WriteStage::Opened);
  const auto* bytes = static_cast<const uint8_t*>(data);
  // Two halves let the hook run while the file is incomplete: 5 bytes go as 2 and 3. A size of 0
  // writes nothing but still creates the file.
  const size_t half = size / 2;
  bool ok = writeAll(fd, bytes, half);
  if (ok) stage(WriteStage::HalfWritten);
  if (!ok || !writeAll(fd, bytes + half, size - half)) return fail(WriteFailure::Step::Write, tmp, errno, fd);
  stage(WriteStage::Written);
  // EINVAL: the file cannot be synced at all (a special file system); nothing to wait for.
  if (sync && ::fsync(fd) != 0 && errno != EINVAL) return fail(WriteFailure::Step::Flush, tmp, errno, fd);
  // close() can report a write error that was delayed until now. The descriptor is not to be
  // closed again, hence the -1.
  if (::close(fd) != 0) return fail(WriteFailure::Step::Close, tmp, errno, -1);
  // This stage is also reported when sync is false and nothing was flushed.
  stage(WriteStage::Synced);
  if (exclusive) {
    // link() refuses a taken name; the temporary name then goes.
    if (::link(tmp.c_str(), path.c_str()) != 0) {
      int e = errno;
      // A taken name (EEXIST) ends here with the existing file untouched; only errors that can
      // mean "no hard links here" go on to the fallback.
      if (e != EPERM && e != ENOTSUP && e != EOPNOTSUPP) return fail(WriteFailure::Step::Rename, path, e, -1);
      // A file system without hard links: claim the name first, then rename onto it.
      int claim = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
      // O_EXCL makes creating the name the test for whether it is taken, which rename() alone
      // would not check.
      if (claim < 0) return fail(WriteFailure::Step::Rename, path, errno, -1);
      ::close(claim);
      // Until this rename the target is an empty file; if it fails, the claim is removed so that
      // the name is free again.
      if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int re = errno;
        ::unlink(path.c_str());
        return fail(WriteFailure::Step::Rename, path, re, -1);
      }
    } else {
      ::unlink(tmp.c_str());
    }
  } else if (::rename(tmp.c_str(), path.c_str()) != 0) {
    return fail(WriteFailure::Step::Rename, path, errno, -1);
  }
  stage(WriteStage::Renamed);
  if (!sync) return true;
  // Make the rename itself durable; a failure here leaves a complete file either way.
  std::string dir = parent.empty() ? "." : parent.string();
  // The folder holds the name, so the folder is what gets synced.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}
}  // namespace

bool writeWholeOrFail(const std::string& path, const void* data, size_t size, bool makeFolders,
                      WriteFailure* failure) {
  return writeWholeImpl(path, data, size, makeFolders, false, 0644, true, failure);
}

// Refuses a taken name: an existing `path` gives a Rename failure and keeps its content.
bool writeWholeNew(const std::string& path, const void* data, size_t size, unsigned mode, bool makeFolders,
                   WriteFailure* failure) {
  return writeWholeImpl(path, data, size, makeFolders, true, mode, true, failure);
}

// Without the syncs a crash of the program still leaves the old or the new content, but a power
// cut may lose what was just written.
bool writeWholeUnsynced(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  WriteFailure f;
  if (writeWholeImpl(path, bytes.data(), bytes.size(), true, false, 0644, false, &f)) return true;
  if (error) *error = f.message();
  return false;
}

static bool writeBytes(const std::string& path, const void* data, size_t n, std::string* error) {
  WriteFailure f;
  if (writeWholeOrFail(path, data, n, true, &f)) return true;
  if (error) *error = f.message();
  return false;
}

bool writeWhole(const std::string& path, const std::string& bytes, std::string* error) {
  return writeBytes(path, bytes.data(), bytes.size(), error);
}
bool writeWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  return writeBytes(path, bytes.data(), bytes.size(), error);
}

bool appendLine(const std::string& path, const std::string& line) {
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) return false;
  // One write per line so a crash never leaves half a line behind another.
  std::string l = line + "\n";
  bool ok = std::fwrite(l.data(), 1, l.size(), f) == l.size();
  // fclose() stands first so that the file is closed even after a short write; it also flushes the
  // buffer, so its failure counts.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

namespace {

// Fills `out` (a string or a byte vector) with the whole file, refusing anything over
// maxBytes before a byte of it is read.
template <class Buffer>
bool readInto(const std::string& path, size_t maxBytes, Buffer& out, std::string* error) {
  out.clear();
  auto fail = [&](const char* step, const std::string& reason, int fd) {
    if (fd >= 0) ::close(fd);
    out.clear();
    if (error) *error = std::string("cannot ") + step + " " + path + ": " + reason;
    return false;
  };
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail("open", std::strerror(errno), -1);
  struct stat st{};
  if (::fstat(fd, &st) != 0) return fail("read", std::strerror(errno), fd);
  // For folders, pipes and devices st_size does not tell how much there is to read.
  if (!S_ISREG(st.st_mode)) return fail("read", "not a regular file", fd);
  auto tooLarge = [&] { return "larger than " + std::to_string(maxBytes) + " bytes"; };
  if (uint64_t(st.st_size) > maxBytes) return fail("read", tooLarge(), fd);
  out.resize(size_t(st.st_size));
  size_t got = 0;
  for (;;) {
    // One byte of room past the end tells a file that grew past its stat size.
    if (got == out.size()) {
      if (out.size() > maxBytes) return fail("read", tooLarge(), fd);
      // Doubles, with a floor of 4096 and a cap one byte over the limit. With maxBytes 10 and a
      // 10-byte file the buffer becomes 11: a read of 0 ends the loop, while an 11th byte leads to
      // the refusal above.
      out.resize(std::min(maxBytes + 1, std::max<size_t>(out.size() * 2, 4096)));
    }
    ssize_t k = ::read(fd, &out[got], out.size() - got);
    if (k < 0) {
      if (errno == EINTR) continue;
      return fail("read", std::strerror(errno), fd);
    }
    if (k == 0) break;
    got += size_t(k);
  }
  // Drops the spare room, or the missing tail of a file that shrank after fstat().
  out.resize(got);
  ::close(fd);
  return true;
}

}  // namespace

bool readWhole(const std::string& path, size_t maxBytes, std::string& out, std::string* error) {
  return readInto(path, maxBytes, out, error);
}
bool readWhole(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string* error) {
  return readInto(path, maxBytes, out, error);
}

bool exists(const std::string& path) {
  std::error_code ec;
  // Looks at a symbolic link itself, so a dangling link exists here, whereas isFile() and
  // isFolder() follow links.
  return fs::exists(fs::symlink_status(path, ec));
}

bool isFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool isFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool removeFile(const std::string& path, std::string* error) {
  // A file that is already gone counts as removed.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  if (error) *error = "cannot remove " + path + ": " + std::strerror(errno);
  return false;
}

bool removeTree(const std::string& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
  // Judged by what is left: a path that was never there gives true, a partly removed tree false.
  return !fs::exists(fs::symlink_status(path, ec));
}

std::vector<std::string> listFiles(const std::string& folder, const std::string& suffix) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return out;
  // An error during the walk ends it, and the files found so far are returned.
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::error_code fec;
    if (!it->is_regular_file(fec)) continue;
    std::string name = it->path().filename().string();
    // The length test comes first because the subtraction would wrap around for a name shorter
    // than the suffix. An empty suffix matches every name.
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(it->path().string());
  }
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

bool ensureFolder(const std::string& path, std::string* error) {
  std::error_code ec, isEc;
  fs::create_directories(path, ec);
  // What stands there afterwards decides, so an existing folder is a success and a plain file of
  // that name is not.
  if (fs::is_directory(path, isEc)) return true;
  if (error) *error = "cannot create " + path + ": " + (ec ? ec.message() : std::string("not a folder"));
  return false;
}

std::string makeTempFolder(const std::string& stem) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string templ = (base / (stem + "-XXXXXX")).string();
  // mkdtemp() overwrites the six X characters in place, so it needs a writable copy with its own
  // terminating zero.
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) return "";
  return std::string(buf.data());
}

std::string join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  bool sa = a.back() == '/', sb = b.front() == '/';
  // Leaves one slash at the seam: "a/" with "/b" gives "a/b", as does "a" with "b".
  if (sa && sb) return a + b.substr(1);
  if (sa || sb) return a + b;
  return a + "/" + b;
}

bool isPlainFileName(const std::string& name) {
  // Accepts a single path component only. The explicit length 3 keeps the zero byte in the set of
  // refused characters, where a plain literal would end before it.
  return !name.empty() && name.size() <= kMaxFileNameBytes && name != "." && name != ".." &&
         name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

}  // namespace mw::files
