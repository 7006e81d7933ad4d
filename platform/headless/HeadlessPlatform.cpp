/*
 * Stands in for a device by answering platform calls from scripted state and fixed rules, noting
 * service calls in rec_, which servicesJson() turns into the dump. A permission request waits in
 * pending_ until pollEvents() runs deliverAnswers() and an answer has been set for it, so its
 * callback runs from a poll and not from inside the request. Events queued by a script leave with
 * that same poll. Swapping and reading pixels pass to glHost_ when one is set; without it a swap
 * does nothing and a read fails.
 */
#include "platform/headless/HeadlessPlatform.h"

#include "platform/files.h"
#include "platform/language.h"
#include "platform/png_file.h"

namespace mw {

namespace {

// An audio device that never opens: the game runs silent and says so once.
class SilentAudio : public AudioDevice {
 public:
  explicit SilentAudio(std::function<void(const std::string&)> log) : log_(std::move(log)) {}
  bool open(std::function<void(float*, int)>) override {
    if (!said_) log_("Audio: no audio device, running silent");
    said_ = true;
    return false;
  }
  void close() override {}
  int sampleRate() const override { return 48000; }
  bool isOpen() const override { return false; }

 private:
  std::function<void(const std::string&)> log_;
  bool said_ = false;
};

}  // namespace

HeadlessPlatform::HeadlessPlatform(HeadlessOptions opt) : opt_(std::move(opt)) {
  // The sides fall back one by one: 0x1200 becomes 540x1200.
  if (opt_.width <= 0) opt_.width = 540;
  if (opt_.height <= 0) opt_.height = 960;
}

HeadlessPlatform::~HeadlessPlatform() {
  // tempData_ is filled only when this object made the folder itself, so a folder named in the
  // options is left in place.
  if (!tempData_.empty()) files::removeTree(tempData_);
}

std::string HeadlessPlatform::dataFolder() {
  if (!opt_.dataFolder.empty()) {
    files::ensureFolder(opt_.dataFolder);
    return opt_.dataFolder;
  }
  if (tempData_.empty()) {
    // The folder is made on the first call and kept for later ones. After a failure tempData_
    // stays empty, so the next call tries, and logs, again.
    tempData_ = files::makeTempFolder("mugwrinkle-data");
    if (tempData_.empty()) log("Platform: no temporary data folder could be made");
  }
  return tempData_;
}

std::string HeadlessPlatform::systemLanguage() {
  // A code the table lacks comes back as "Unknown"; there is no fallback to English here.
  std::string n = languageNameForCode(opt_.language);
  return n;
}

std::string HeadlessPlatform::resourceFolder() {
  return opt_.resourceFolder.empty() ? Platform::resourceFolder() : opt_.resourceFolder;
}

void HeadlessPlatform::setAnswer(const std::string& permission, PermissionAnswer answer) {
  answers_[permission] = answer;
}

void HeadlessPlatform::setCameraDevices(std::vector<CameraDeviceInfo> devices) {
  cameras_ = std::move(devices);
  nlohmann::json list = nlohmann::json::array();
  for (auto& c : cameras_) list.push_back({{"name", c.name}, {"front", c.front}});
  rec_.note("camera", {{"devices", list}});
}

void HeadlessPlatform::deliverAnswers() {
  // Answer handlers may ask again: take the list first.
  std::vector<Pending> waiting = std::move(pending_);
  // A moved-from vector has no promised content, so it is emptied by hand. Requests made by the
  // handlers below then land in pending_ and wait for the next poll.
  pending_.clear();
  for (auto& p : waiting) {
    auto it = answers_.find(p.permission);
    // No answer is scripted yet: the request goes back to waiting, with nothing recorded, until
    // setAnswer() names its permission.
    if (it == answers_.end()) {
      pending_.push_back(std::move(p));
      continue;
    }
    rec_.permissionAnswer(p.permission, permissionAnswerName(it->second));
    if (p.answer) p.answer(it->second);
  }
}

std::vector<PlatformEvent> HeadlessPlatform::pollEvents() {
  if (glHost_) glHost_->pollEvents();  // keep the host's queue empty; a hidden window has no input
  // This runs before queued_ is taken, so an event that an answer handler queues still leaves with
  // this poll.
  deliverAnswers();
  std::vector<PlatformEvent> out = std::move(queued_);
  queued_.clear();
  return out;
}

void HeadlessPlatform::swapBuffers() {
  if (glHost_) glHost_->swapBuffers();
}

double HeadlessPlatform::nowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

bool HeadlessPlatform::readFramebuffer(PlatformPicture& out) {
  return glHost_ && glHost_->readFramebuffer(out);
}

AudioDevice& HeadlessPlatform::audio() {
  if (!audio_) audio_ = std::make_unique<SilentAudio>([this](const std::string& l) { log(l); });
  return *audio_;
}

bool HeadlessPlatform::saveToGallery(const std::string& album, const std::string& fileName,
                                     const PlatformPicture& pic) {
  if (!files::isPlainFileName(album) || !files::isPlainFileName(fileName)) {
    log("Gallery: refused the name '" + album + "/" + fileName + "'");
    rec_.gallery(album, fileName, "", pic.width, pic.height, false);
    return false;
  }
  std::string path;
  // Without a gallery folder the result rests on the size alone and the recorded path is empty.
  // With one, writePictureAsPng decides, and it also refuses pixels that do not match the size.
  bool ok = pic.width > 0 && pic.height > 0;
  if (!opt_.galleryFolder.empty()) {
    path = files::join(files::join(opt_.galleryFolder, album), fileName);
    std::string err;
    ok = writePictureAsPng(path, pic, &err);
    if (!ok) log("Gallery: " + err);
  }
  rec_.gallery(album, fileName, path, pic.width, pic.height, ok);
  return ok;
}

bool HeadlessPlatform::share(const std::string& filePath, const std::string& attachmentName) {
  bool ok = files::isFile(filePath);
  rec_.share(filePath, attachmentName, ok);
  return ok;
}

bool HeadlessPlatform::hasPermission(const std::string& permission) {
  rec_.query("hasPermission");
  auto it = answers_.find(permission);
  // A permission with no scripted answer counts as not granted, the same as either kind of denial.
  return it != answers_.end() && it->second == PermissionAnswer::Granted;
}

void HeadlessPlatform::requestPermission(const std::string& permission,
                                         std::function<void(PermissionAnswer)> answer) {
  rec_.permissionRequest(permission);
  pending_.push_back({permission, std::move(answer)});
}

std::vector<CameraDeviceInfo> HeadlessPlatform::cameraDevices() {
  rec_.query("cameraDevices");
  return cameras_;
}

bool HeadlessPlatform::cameraFrame(const std::string& device, PlatformPicture& out) {
  rec_.query("cameraFrame");
  bool known = false;
  for (auto& c : cameras_) known |= c.name == device;
  // An unknown device leaves `out` untouched and does not advance cameraFrames_.
  if (!known) return false;
  // Colour bars with a band that moves one row per frame: visibly live, and the same
  // picture for the same frame in every run.
  const int w = 320, h = 240;
  static const uint8_t bars[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                     {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {16, 16, 16}};
  out.width = w;
  out.height = h;
  // Filling with 255 sets the alpha bytes, which the loop below skips.
  out.rgba.assign(size_t(w) * h * 4, 255);
  // Frame 0 has its band on rows 0 to 7; frame 239 starts on row 239, where the picture cuts it to
  // one row; frame 240 starts at row 0 again.
  int band = int(cameraFrames_++ % h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &out.rgba[(size_t(y) * w + x) * 4];
      // Eight bars over 320 pixels are 40 wide each: x = 39 gives bar 0, x = 40 gives bar 1 and x
      // = 319 gives bar 7.
      const uint8_t* c = bars[x * 8 / w];
      bool inBand = y >= band && y < band + 8;
      for (int k = 0; k < 3; ++k) p[k] = inBand ? uint8_t(255 - c[k]) : c[k];
    }
  return true;
}

float HeadlessPlatform::lightLux() {
  rec_.query("lightLux");
  return opt_.lightLux;
}

void HeadlessPlatform::openUrl(const std::string& url) { rec_.url(url); }

void HeadlessPlatform::analyticsEvent(const std::string& name, const nlohmann::json& data) {
  rec_.analytics(name, data);
  std::string folder = dataFolder();
  if (!folder.empty())
    files::appendLine(files::join(folder, "analytics.jsonl"),
                      nlohmann::json{{"event", name}, {"data", data}}.dump());
}

nlohmann::json HeadlessPlatform::servicesJson() {
  nlohmann::json j = rec_.json();
  nlohmann::json pending = nlohmann::json::array();
  for (auto& p : pending_) pending.push_back(p.permission);
  j["pendingPermissions"] = pending;
  // Reads the stored path instead of calling dataFolder(), so taking a dump creates no folder; it
  // is empty until something has asked for the folder.
  j["dataFolder"] = opt_.dataFolder.empty() ? tempData_ : opt_.dataFolder;
  return j;
}

}  // namespace mw
