/*
 * Writes small files through the platform's whole-file writer and reads them back under a size
 * limit. Both directions report failure as false plus a text naming the step and the file. A read
 * checks the opened descriptor before taking any bytes, then collects them in chunks until the end
 * of the file.
 */
#include "engine/serial/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mw {

namespace {

// Reads errno, so it must run before close() or any other call that may change it.
std::string errnoText(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

}  // namespace

bool AtomicFile::write(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  files::WriteFailure f;
  if (files::writeWholeOrFail(path, bytes.data(), bytes.size(), false, &f)) return true;
  using Step = files::WriteFailure::Step;
  const char* what = f.step == Step::Create  ? "cannot create"
                     : f.step == Step::Write ? "cannot write"
                     : f.step == Step::Flush ? "cannot flush"
                     : f.step == Step::Close ? "cannot close"
                                             : "cannot rename over";
  error = std::string(what) + " " + f.file + ": " + f.reason();
  return false;
}

bool AtomicFile::read(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string& error) {
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errnoText("cannot open", path);
    return false;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "not a regular file: " + path;
    ::close(fd);
    return false;
  }
  // Refuses early, before any data is read.
  if (uint64_t(st.st_size) > maxBytes) {
    error = "file too large (" + std::to_string(st.st_size) + " bytes): " + path;
    ::close(fd);
    return false;
  }
  uint8_t buf[4096];
  for (;;) {
    ssize_t k = ::read(fd, buf, sizeof buf);
    if (k < 0) {
      // A signal interrupted the read before it gave data; trying again loses nothing.
      if (errno == EINTR) continue;
      error = errnoText("cannot read", path);
      ::close(fd);
      return false;
    }
    if (k == 0) break;
    // The file may have grown since fstat, so the limit is checked for each chunk: with maxBytes
    // 5000, a chunk of 1000 after one of 4096 fails. `out` then still holds the earlier chunks.
    if (out.size() + size_t(k) > maxBytes) {
      error = "file too large: " + path;
      ::close(fd);
      return false;
    }
    out.insert(out.end(), buf, buf + k);
  }
  ::close(fd);
  return true;
}

}  // namespace mw
