// VideoClip: the FFmpeg reader loaded from its module while any clip is open.
#include "engine/video/video_clip.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>

namespace mw {

// The loaded module; unloaded when the last clip holding it lets go.
struct VideoClip::Module {
  void* handle = nullptr;
  VideoDecoder* (*make)() = nullptr;
  ~Module() {
    if (handle) dlclose(handle);
  }
};

namespace {

constexpr const char* kModuleFile = "libmw_video_ffmpeg.so";
constexpr const char* kKeptLoaded[] = {"libpixman-1.so.0", "libgcrypt.so.20", "libgomp.so.1"};

// Beside the program first (an installed game), then where this build put it. Only
// these two places: the module is code, never taken from a search path.
std::vector<std::string> modulePlaces() {
  std::vector<std::string> places;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) places.push_back((exe.parent_path() / kModuleFile).string());
#ifdef MW_VIDEO_MODULE
  places.push_back(MW_VIDEO_MODULE);
#endif
  return places;
}

}  // namespace

VideoClip::VideoClip() = default;
VideoClip::~VideoClip() = default;

bool VideoClip::start(std::string& error) {
  close();
  static std::mutex lock;
  static std::weak_ptr<Module> loaded;
  std::lock_guard<std::mutex> hold(lock);
  module_ = loaded.lock();
  if (!module_) {
    auto m = std::make_shared<Module>();
    std::string why;
    for (const std::string& place : modulePlaces()) {
      if (::access(place.c_str(), R_OK) != 0) continue;
      m->handle = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (m->handle) break;
      const char* e = dlerror();
      why = e ? e : place;
    }
    if (!m->handle) return error = "no video decoder (" + (why.empty() ? std::string(kModuleFile) + " not found" : why) + ")", false;
    // Some of FFmpeg's dependencies allocate when they load and never give it back; if
    // they went with the module, that would be lost with every unload. They stay (a
    // library not in the process is not loaded by this).
    for (const char* keep : kKeptLoaded) dlopen(keep, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    m->make = reinterpret_cast<VideoDecoder* (*)()>(dlsym(m->handle, MW_VIDEO_DECODER_ENTRY));
    if (!m->make) return error = std::string("no video decoder (") + kModuleFile + " has no entry)", false;
    loaded = m;
    module_ = std::move(m);
  }
  d_.reset(module_->make());
  if (!d_) {
    module_.reset();
    return error = "out of memory", false;
  }
  return true;
}

bool VideoClip::open(const std::string& path, std::string& error) {
  if (!start(error)) return false;
  if (d_->open(path, error)) return true;
  close();
  return false;
}

bool VideoClip::openMemory(std::vector<uint8_t> bytes, std::string& error) {
  if (!start(error)) return false;
  if (d_->openMemory(std::move(bytes), error)) return true;
  close();
  return false;
}

bool VideoClip::isOpen() const { return d_ != nullptr; }

void VideoClip::close() {
  d_.reset();
  module_.reset();
}

int VideoClip::width() const { return d_ ? d_->width() : 0; }
int VideoClip::height() const { return d_ ? d_->height() : 0; }
double VideoClip::frameRate() const { return d_ ? d_->frameRate() : 0; }
double VideoClip::duration() const { return d_ ? d_->duration() : 0; }

VideoClip::Next VideoClip::next(Image& out, double& seconds, std::string& error) {
  if (!d_) return error = "not open", Next::Error;
  return d_->next(out, seconds, error);
}

}  // namespace mw
