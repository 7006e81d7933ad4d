// The device's photo gallery and its share sheet, each a small service of its own.
// Both take a frame picture, do the slow part (PNG encoding, the file write, starting the
// sheet) on a writer thread and hand back a job the game polls; neither blocks the frame.
#pragma once
#include <atomic>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/rgb_picture.h"

namespace mw {

class BackgroundWriter;

// What became of one picture handed over. ok, path and error are set before finished()
// turns true and never change after; read them only once it is.
class PictureJob {
 public:
  bool finished() const { return finished_.load(std::memory_order_acquire); }
  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }    // the file written
  const std::string& error() const { return error_; }  // why it failed
  void finish(bool ok, std::string path, std::string error);

 private:
  std::atomic<bool> finished_{false};
  bool ok_ = false;
  std::string path_, error_;
};
using PictureJobPtr = std::shared_ptr<PictureJob>;

class GalleryService {
 public:
  virtual ~GalleryService() = default;
  // Stores the picture as an RGB PNG named fileName (a plain file name ending in
  // ".png") in the album. A name already taken is never overwritten: "_1", "_2" … go
  // before ".png". The picture is let go once written.
  virtual PictureJobPtr save(const std::string& album, const std::string& fileName, RgbPicture pic) = 0;
  // The local time pictures are named by (headless runs may fix it).
  virtual std::tm localTime() const;
  // Every save asked, for the dump's "services": album, name, width, height, and once
  // finished ok, path and error.
  virtual nlohmann::json records() const { return nlohmann::json::array(); }
};

class ShareService {
 public:
  virtual ~ShareService() = default;
  // Hands one picture to the share sheet under attachmentName; nothing waits for the
  // sheet. The job finishes when the sheet has the picture (or could not get it).
  virtual PictureJobPtr share(RgbPicture pic, const std::string& attachmentName) = 0;
  virtual nlohmann::json records() const { return nlohmann::json::array(); }
};

// No gallery, no share sheet: every job fails at once, saying so.
class NullGallery : public GalleryService {
 public:
  PictureJobPtr save(const std::string& album, const std::string& fileName, RgbPicture pic) override;
};
class NullShare : public ShareService {
 public:
  PictureJobPtr share(RgbPicture pic, const std::string& attachmentName) override;
};

// Albums as folders under a root folder (the desktop's pictures folder, or a test's
// folder); an empty root records the saves and writes nothing.
class FolderGallery : public GalleryService {
 public:
  FolderGallery(BackgroundWriter& writer, std::function<std::string()> root)
      : writer_(writer), root_(std::move(root)) {}
  PictureJobPtr save(const std::string& album, const std::string& fileName, RgbPicture pic) override;
  std::tm localTime() const override;
  void fixClock(const std::tm& t) { fixed_ = t; }
  nlohmann::json records() const override;

 private:
  BackgroundWriter& writer_;
  std::function<std::string()> root_;
  std::optional<std::tm> fixed_;
  std::vector<std::pair<nlohmann::json, PictureJobPtr>> records_;
};

// The attachment is written as `attachmentName` (0600) into a fresh private folder
// (0700) under `root` — the previous share's folder is removed first, so no other
// program can plant or change the file — then `open` hands the file on (the desktop's
// default picture program; headless runs only record it). `open` runs on the writer
// thread and must not wait for the program; false and a reason when it cannot start.
class FileShare : public ShareService {
 public:
  using Opener = std::function<bool(const std::string& path, std::string& why)>;
  FileShare(BackgroundWriter& writer, std::function<std::string()> root, Opener open)
      : writer_(writer), root_(std::move(root)), open_(std::move(open)) {}
  PictureJobPtr share(RgbPicture pic, const std::string& attachmentName) override;
  nlohmann::json records() const override;

 private:
  BackgroundWriter& writer_;
  std::function<std::string()> root_;
  Opener open_;
  std::vector<std::pair<nlohmann::json, PictureJobPtr>> records_;
};

// The desktop's opener: `xdg-open PATH` started with posix_spawnp from an argument list
// (no shell reads the path), never waited for; finished openers are reaped at the next
// start and when this goes.
class DesktopOpener {
 public:
  ~DesktopOpener();
  bool operator()(const std::string& path, std::string& why);

 private:
  void reap();
  std::mutex m_;
  std::vector<int> pids_;
};

// "name.png" → "name_n.png" (n > 0), the n-th name tried when the first is taken.
std::string numberedFileName(const std::string& fileName, int n);
// "2026-03-05T14:07:09" (or with a space) as a local time; false when it is not one.
bool parseClock(const std::string& text, std::tm& out);

}  // namespace mw
