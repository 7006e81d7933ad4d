/*
 * Turns frame pictures into PNG files for an album or a share, and starts the desktop program that
 * opens a shared one. save() and share() check the request on the calling thread, then post a
 * closure that owns the picture; encoding and file writing happen on the writer. The caller, the
 * record list and the closure hold the same PictureJob, through which the outcome comes back. A
 * refused request gets a job that is already finished, so callers poll the same way in each case.
 */
#include "platform/gallery.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/background_writer.h"
#include "platform/files.h"
#include "platform/png_file.h"

extern char** environ;

namespace mw {

namespace fs = std::filesystem;

// The plain fields are written before the release store and finished() loads with acquire, so a
// thread that sees true also sees all three. Call it once per job: a second call would change
// fields another thread may be reading.
void PictureJob::finish(bool ok, std::string path, std::string error) {
  ok_ = ok;
  path_ = std::move(path);
  error_ = std::move(error);
  finished_.store(true, std::memory_order_release);
}

namespace {

PictureJobPtr failedJob(const std::string& why) {
  auto job = std::make_shared<PictureJob>();
  job->finish(false, "", why);
  return job;
}

// A request's record with its result once finished.
nlohmann::json withResults(const std::vector<std::pair<nlohmann::json, PictureJobPtr>>& list) {
  nlohmann::json out = nlohmann::json::array();
  for (auto& [entry, job] : list) {
    nlohmann::json e = entry;
    e["finished"] = job->finished();
    if (job->finished()) {
      e["ok"] = job->ok();
      e["path"] = job->path();
      if (!job->ok()) e["error"] = job->error();
    }
    out.push_back(std::move(e));
  }
  return out;
}

bool endsWith(const std::string& s, const std::string& tail) {
  // The size test comes first because the subtraction would wrap for a name shorter than the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

constexpr int kMaxNumberedNames = 10000;

}  // namespace

std::tm GalleryService::localTime() const {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

PictureJobPtr NullGallery::save(const std::string&, const std::string&, RgbPicture) {
  return failedJob("there is no gallery on this device");
}

PictureJobPtr NullShare::share(RgbPicture, const std::string&) {
  return failedJob("there is no share sheet on this device");
}

std::string numberedFileName(const std::string& fileName, int n) {
  if (n <= 0) return fileName;
  size_t dot = fileName.rfind('.');
  // With no dot, or only a leading one, the number goes at the end: "shot" with 2 gives "shot_2".
  // Otherwise the last dot splits the name, so "a.b.png" with 2 gives "a.b_2.png".
  if (dot == std::string::npos || dot == 0) return fileName + "_" + std::to_string(n);
  return fileName.substr(0, dot) + "_" + std::to_string(n) + fileName.substr(dot);
}

bool parseClock(const std::string& text, std::tm& out) {
  int y, mo, d, h, mi, s;
  char sep, end;
  // The eighth conversion catches trailing text: "2026-03-05 14:07:09" fills seven and passes, the
  // same with a "Z" after it fills eight and is refused, and a bare date stops at three.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%c", &y, &mo, &d, &sep, &h, &mi, &s, &end) != 7) return false;
  if ((sep != 'T' && sep != ' ') || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60 ||
      h < 0 || mi < 0 || s < 0 || y < 1)
    return false;
  out = std::tm{};
  // tm counts years from 1900 and months from 0, so 2026-03 becomes 126 and 2.
  out.tm_year = y - 1900;
  out.tm_mon = mo - 1;
  out.tm_mday = d;
  out.tm_hour = h;
  out.tm_min = mi;
  out.tm_sec = s;
  out.tm_isdst = -1;
  return true;
}

std::tm FolderGallery::localTime() const { return fixed_ ? *fixed_ : GalleryService::localTime(); }

PictureJobPtr FolderGallery::save(const std::string& album, const std::string& fileName, RgbPicture pic) {
  nlohmann::json entry = {{"album", album}, {"name", fileName}, {"width", pic.width}, {"height", pic.height}};
  PictureJobPtr job;
  if (!files::isPlainFileName(album) || !files::isPlainFileName(fileName) || !endsWith(fileName, ".png")) {
    job = failedJob("refused the name '" + album + "/" + fileName + "'");
  } else if (!pic.valid()) {
    job = failedJob("the picture is empty");
  } else if (std::string root = root_ ? root_() : std::string(); root.empty()) {
    job = failedJob("no gallery folder: the picture is only recorded");
    entry["recordedOnly"] = true;
  } else {
    job = std::make_shared<PictureJob>();
    std::string folder = files::join(root, album);
    // The root was asked for on the calling thread; the closure holds its own values and never
    // touches this object. It is mutable so that it can empty its picture.
    writer_.post([job, folder, fileName, pic = std::move(pic)]() mutable {
      std::vector<uint8_t> png;
      bool encoded = encodePng(pic, png);
      pic = RgbPicture{};  // the frame-sized picture goes as soon as it is encoded
      if (!encoded) return job->finish(false, "", "PNG encoding failed");
      std::string err;
      if (!files::ensureFolder(folder, &err)) return job->finish(false, "", err);
      // writeWholeNew refuses a taken name by itself, so no separate check can go stale before the
      // write. For "a.png" the tries run a.png, a_1.png and on to a_9999.png; EEXIST moves to the
      // next, another error ends the job.
      for (int n = 0; n < kMaxNumberedNames; ++n) {
        std::string path = files::join(folder, numberedFileName(fileName, n));
        files::WriteFailure f;
        if (files::writeWholeNew(path, png.data(), png.size(), 0644, false, &f)) return job->finish(true, path, "");
        if (f.errnum != EEXIST) return job->finish(false, "", f.message());
      }
      job->finish(false, "", "every numbered name of " + fileName + " is taken");
    });
  }
  records_.emplace_back(std::move(entry), job);
  return job;
}

nlohmann::json FolderGallery::records() const { return withResults(records_); }

PictureJobPtr FileShare::share(RgbPicture pic, const std::string& attachmentName) {
  nlohmann::json entry = {{"attachment", attachmentName}, {"width", pic.width}, {"height", pic.height}};
  PictureJobPtr job;
  std::string root = root_ ? root_() : std::string();
  if (!files::isPlainFileName(attachmentName)) {
    job = failedJob("refused the attachment name '" + attachmentName + "'");
  } else if (!pic.valid()) {
    job = failedJob("the picture is empty");
  } else if (root.empty()) {
    job = failedJob("no folder for the attachment");
  } else {
    job = std::make_shared<PictureJob>();
    writer_.post([job, root, attachmentName, open = open_, pic = std::move(pic)]() mutable {
      std::vector<uint8_t> png;
      bool encoded = encodePng(pic, png);
      pic = RgbPicture{};
      if (!encoded) return job->finish(false, "", "PNG encoding failed");
      std::string err;
      if (!files::ensureFolder(root, &err)) return job->finish(false, "", err);
      // The earlier attachments' folders go; this one is new, made 0700 by mkdtemp.
      std::error_code ec;
      for (auto& e : fs::directory_iterator(root, ec))
        if (e.path().filename().string().rfind("share-", 0) == 0) files::removeTree(e.path().string());
      std::string templ = files::join(root, "share-XXXXXX");
      // mkdtemp writes the chosen name over the X's, so it needs a writable buffer ending in NUL;
      // buf then holds the real folder.
      std::vector<char> buf(templ.begin(), templ.end());
      buf.push_back('\0');
      if (!::mkdtemp(buf.data()))
        return job->finish(false, "", "cannot create a folder in " + root + ": " + std::strerror(errno));
      std::string path = files::join(buf.data(), attachmentName);
      files::WriteFailure f;
      if (!files::writeWholeNew(path, png.data(), png.size(), 0600, false, &f)) return job->finish(false, "", f.message());
      png = {};
      std::string why;
      // An empty opener counts as success. When the opener fails, the job fails but still carries
      // the path, since the file has been written.
      if (open && !open(path, why)) return job->finish(false, path, why);
      job->finish(true, path, "");
    });
  }
  records_.emplace_back(std::move(entry), job);
  return job;
}

nlohmann::json FileShare::records() const { return withResults(records_); }

DesktopOpener::~DesktopOpener() { reap(); }

void DesktopOpener::reap() {
  std::lock_guard<std::mutex> g(m_);
  // With WNOHANG, waitpid gives 0 while the child still runs, which keeps it listed; a collected
  // pid, or -1 when there is nothing to collect, drops it.
  std::erase_if(pids_, [](int pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

// reap() locks m_ itself and the mutex is not recursive, so it must run before the lock below is
// taken. True means only that the program was started; its exit status is not looked at.
bool DesktopOpener::operator()(const std::string& path, std::string& why) {
  reap();
  std::string prog = "xdg-open", file = path;
  char* argv[] = {prog.data(), file.data(), nullptr};
  pid_t pid = 0;
  int e = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (e != 0) {
    why = e == ENOENT ? "there is no desktop program to open pictures with (xdg-open is not installed)"
                      : std::string("xdg-open could not start: ") + std::strerror(e);
    return false;
  }
  std::lock_guard<std::mutex> g(m_);
  pids_.push_back(pid);
  return true;
}

}  // namespace mw
