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

HeadlessPlatform::HeadlessPlatform(HeadlessOptions opt)
    : opt_(std::move(opt)), light_(opt_.lightLux, [this] { rec_.query("lightLux"); }) {
  if (opt_.width <= 0) opt_.width = 540;
  if (opt_.height <= 0) opt_.height = 960;
}

HeadlessPlatform::~HeadlessPlatform() {
  if (!tempData_.empty()) files::removeTree(tempData_);
}

std::string HeadlessPlatform::dataFolder() {
  if (!opt_.dataFolder.empty()) {
    files::ensureFolder(opt_.dataFolder);
    return opt_.dataFolder;
  }
  if (tempData_.empty()) {
    tempData_ = files::makeTempFolder("mugwrinkle-data");
    if (tempData_.empty()) log("Platform: no temporary data folder could be made");
  }
  return tempData_;
}

std::string HeadlessPlatform::systemLanguage() {
  std::string n = languageNameForCode(opt_.language);
  return n;
}

std::string HeadlessPlatform::resourceFolder() {
  return opt_.resourceFolder.empty() ? Platform::resourceFolder() : opt_.resourceFolder;
}

std::vector<PlatformEvent> HeadlessPlatform::pollEvents() {
  if (glHost_) glHost_->pollEvents();  // keep the host's queue empty; a hidden window has no input
  permissions_.deliverDue();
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

void HeadlessPlatform::openUrl(const std::string& url) { rec_.url(url); }

void HeadlessPlatform::showDialog(const std::string& title, const std::string& message, const std::string& yes,
                                  const std::string& no, const std::string& url) {
  rec_.note("dialogs", {{"title", title}, {"message", message}, {"yes", yes}, {"no", no}, {"url", url}});
}

nlohmann::json HeadlessPlatform::servicesJson() {
  nlohmann::json j = rec_.json();
  j["pendingPermissions"] = permissions_.pendingJson();
  j["cameraOpen"] = camera_.openDevices();
  j["dataFolder"] = opt_.dataFolder.empty() ? tempData_ : opt_.dataFolder;
  return j;
}

}  // namespace mw
