/*
 * Runs the game without a window or sound: services answer from the options or a script, and
 * servicesJson() gathers what was asked of them. Picture saves and shares can still do real file
 * work on writer_, so the destructor stops it before removing the temporary folder. Buffer swaps
 * pass through to a borrowed GL host when one is set.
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
  // Failing is the normal answer here; said_ keeps the log to one line however often the game
  // tries again.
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

// The share's opener only reports success, so a share ends with the file written and nothing
// started. A width or height of zero or less falls back to 540 or 960.
HeadlessPlatform::HeadlessPlatform(HeadlessOptions opt)
    : opt_(std::move(opt)),
      light_(opt_.lightLux, [this] { rec_.query("lightLux"); }),
      gallery_(writer_, [this] { return opt_.galleryFolder; }),
      share_(writer_, [this] { return dataFolder(); }, [](const std::string&, std::string&) { return true; }) {
  if (opt_.width <= 0) opt_.width = 540;
  if (opt_.height <= 0) opt_.height = 960;
  std::tm t{};
  if (!opt_.fixedClock.empty() && parseClock(opt_.fixedClock, t)) gallery_.fixClock(t);
}

HeadlessPlatform::~HeadlessPlatform() {
  writer_.stop();  // the pictures still being written are finished before the folders go
  if (!tempData_.empty()) files::removeTree(tempData_);
}

// The temporary folder is made at the first call that needs it and then reused. If making it
// fails, "" is returned and the next call tries again.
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
  // A moved-from vector has no promised content, so it is emptied explicitly.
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

void HeadlessPlatform::openUrl(const std::string& url) { rec_.url(url); }

void HeadlessPlatform::showDialog(const std::string& title, const std::string& message, const std::string& yes,
                                  const std::string& no, const std::string& url) {
  rec_.note("dialogs", {{"title", title}, {"message", message}, {"yes", yes}, {"no", no}, {"url", url}});
}

nlohmann::json HeadlessPlatform::servicesJson() {
  nlohmann::json j = rec_.json();
  j["gallery"] = gallery_.records();
  j["share"] = share_.records();
  j["pendingPermissions"] = permissions_.pendingJson();
  j["cameraOpen"] = camera_.openDevices();
  j["textInput"] = textInput_.json();
  // Reads the fields instead of calling dataFolder(), which could make a folder as a side effect;
  // "" here means none has been made.
  j["dataFolder"] = opt_.dataFolder.empty() ? tempData_ : opt_.dataFolder;
  return j;
}

}  // namespace mw
