#include "platform/sdl/SdlPlatform.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "platform/files.h"
#include "platform/language.h"
#include "platform/png_file.h"


namespace mw {

namespace fs = std::filesystem;

namespace {

// A sysfs attribute is at most one page.
constexpr size_t kSysfsBytes = 4096;

// An unset or empty HOME gives /tmp, so that paths built on it do not start at the root folder.
std::string homeFolder() {
  const char* h = std::getenv("HOME");
  return h && *h ? h : "/tmp";
}

// The pull-model output: SDL calls back on its audio thread for float stereo frames.
class SdlAudio : public AudioDevice {
 public:
  explicit SdlAudio(std::function<void(const std::string&)> log) : log_(std::move(log)) {}
  // The callback holds a bare pointer to this object, so the device must be closed before the
  // members go.
  ~SdlAudio() override { close(); }
  bool open(std::function<void(float*, int)> mix) override {
    // Opening an open device succeeds but keeps the first mix function; the new one is dropped.
    // Call close() first to change it.
    if (dev_) return true;
    {
      std::lock_guard<std::mutex> l(m_);
      // Set before the device exists, so the first callback already finds it.
      mix_ = std::move(mix);
    }
    // The platform's constructor starts only video and events; audio is started here, on first
    // use.
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    // Only the buffer length may differ from `want`. SDL converts rate, format and channels where
    // the hardware differs, which is why the callback can count on stereo floats.
    dev_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (!dev_) return fail(SDL_GetError());
    rate_ = have.freq;
    // SDL opens devices paused; without this the callback would not run.
    SDL_PauseAudioDevice(dev_, 0);
    return true;
  }
  void close() override {
    if (dev_) SDL_CloseAudioDevice(dev_);
    dev_ = 0;
  }
  int sampleRate() const override { return rate_; }
  bool isOpen() const override { return dev_ != 0; }

 private:
  // Logs the first failure only, so a caller may retry open() without filling the log.
  bool fail(const char* why) {
    if (!said_) log_(std::string("Audio: no audio device (") + why + "), running silent");
    said_ = true;
    dev_ = 0;
    return false;
  }
  static void callback(void* self, Uint8* stream, int len) {
    auto* a = static_cast<SdlAudio*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    // A stereo float frame is 8 bytes, so a buffer of 8192 bytes is 1024 frames.
    int frames = len / int(sizeof(float) * 2);
    // The buffer may arrive with old content; zeroes are silence when there is no mix function or
    // it writes less than the whole buffer.
    std::memset(stream, 0, size_t(len));
    std::lock_guard<std::mutex> l(a->m_);
    if (a->mix_) a->mix_(out, frames);
  }
  std::function<void(const std::string&)> log_;
  std::mutex m_;
  std::function<void(float*, int)> mix_;
  SDL_AudioDeviceID dev_ = 0;
  int rate_ = 48000;
  bool said_ = false;
};

// "R", "comma", "Escape", "Left" …: stable names that scripts and bindings share.
std::string keyName(SDL_Keycode k) {
  // SDL's keycodes for letters and digits are their ASCII values, so the offset from the first key
  // gives the character: SDLK_c is 2 past SDLK_a and becomes "C".
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, char('A' + (k - SDLK_a)));
  if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, char('0' + (k - SDLK_0)));
  if (k >= SDLK_F1 && k <= SDLK_F12) return "F" + std::to_string(1 + (k - SDLK_F1));
  switch (k) {
    case SDLK_COMMA: return "comma";
    case SDLK_PERIOD: return "period";
    case SDLK_SLASH: return "slash";
    case SDLK_MINUS: return "minus";
    case SDLK_EQUALS: return "equals";
    case SDLK_SEMICOLON: return "semicolon";
    case SDLK_ESCAPE: return "Escape";
    case SDLK_AC_BACK: return "Escape";  // the phone's back button
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_SPACE: return "Space";
    case SDLK_RETURN: return "Return";
    case SDLK_KP_ENTER: return "Return";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_TAB: return "Tab";
    case SDLK_DELETE: return "Delete";
    case SDLK_LCTRL: case SDLK_RCTRL: return "Ctrl";
    case SDLK_LSHIFT: case SDLK_RSHIFT: return "Shift";
    default: break;
  }
  // Other keys take SDL's own name, and one that SDL cannot name becomes "Unknown", so the text is
  // not empty.
  const char* n = SDL_GetKeyName(k);
  return n && *n ? n : "Unknown";
}

// Tries the environment variable, then the desktop's user-dirs.dirs file, then ~/Pictures. The
// first usable value wins.
std::string xdgPicturesFolder() {
  if (const char* p = std::getenv("XDG_PICTURES_DIR"); p && *p) return p;
  std::string cfg;
  if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && *c) cfg = c;
  else cfg = homeFolder() + "/.config";
  std::string text, line;
  // The result can be ignored: a failed read leaves `text` empty, the loop does not run and the
  // default is returned.
  files::readWhole(cfg + "/user-dirs.dirs", 64 * files::kKiB, text);
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    line = text.substr(at, end - at);
    // Steps past the newline. After a last line without one, `at` is beyond the size and the loop
    // ends.
    at = end + 1;
    const std::string key = "XDG_PICTURES_DIR=";
    // Matches only at the start of a line, so a line commented out with '#' is passed over.
    if (line.rfind(key, 0) != 0) continue;
    std::string v = line.substr(key.size());
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    // With HOME=/home/me, the line XDG_PICTURES_DIR="$HOME/Images" loses its quotes above, then
    // its five characters "$HOME", and becomes /home/me/Images.
    if (v.rfind("$HOME", 0) == 0) v = homeFolder() + v.substr(5);
    // Only an absolute path is taken; otherwise the search goes on with the next line.
    if (!v.empty() && v[0] == '/') return v;
  }
  return homeFolder() + "/Pictures";
}

}  // namespace

struct SdlPlatform::Impl {
  std::unique_ptr<SdlAudio> audio;
  // Counter reading taken once SDL has started; nowSeconds() counts from it.
  Uint64 perfStart = 0;
  // Mouse as finger 0; with Ctrl or the right button, finger 1 mirrors it around the
  // press point (pinch and twist on a desktop).
  bool mouseDown = false;
  // True only while mouseDown is also true; releasing the mouse clears both.
  bool mirror = false;
  // All in drawable pixels with the origin at the bottom left, as in PlatformEvent.
  float pivotX = 0, pivotY = 0, mouseX = 0, mouseY = 0;
  // SDL finger ids → small ids, lowest free first (the mouse holds 0 while pressed).
  std::map<SDL_FingerID, int> fingers;
  // Tells the destructor whether SDL_Init succeeded and SDL_Quit is due.
  bool videoInit = false;
};

namespace {

// Software rasterisers name themselves in the renderer string.
bool drawsInSoftware() {
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // Needs a current GL context; without a renderer string the driver is taken for hardware.
  if (!r) return false;
  std::string name(r);
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

}  // namespace

// The desktop has no share sheet: the attachment goes, from a private folder in the data
// folder, to the person's default picture program.
SdlPlatform::SdlPlatform(SdlOptions opt)
    : opt_(std::move(opt)),
      impl_(std::make_unique<Impl>()),
      gallery_(writer_, [this] { return picturesFolder(); }),
      share_(writer_, [this] { return dataFolder(); },
             [this](const std::string& path, std::string& why) { return opener_(path, why); }) {
  // The question is the game itself run as the dialog (app/main.cpp); a hidden
  // window's run has nobody to ask.
  std::unique_ptr<PermissionDialog> dialog;
  if (!opt_.offscreen)
    dialog = std::make_unique<ProcessPermissionDialog>(std::vector<std::string>{"/proc/self/exe", "--permission-dialog"},
                                                       [this](const std::string& l) { log(l); });
  permissions_ = std::make_unique<DesktopPermissions>(rec_, [this](const std::string& l) { log(l); }, std::move(dialog));
  camera_ = std::make_unique<V4l2Camera>(rec_, [this](const std::string& l) { log(l); }, opt_.camerasFaceFront);
  if (opt_.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // real touches arrive once, as fingers
  SDL_SetHint(SDL_HINT_VIDEO_EGL_ALLOW_TRANSPARENCY, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = std::string("SDL could not start: ") + SDL_GetError();
    return;
  }
  impl_->videoInit = true;
  impl_->perfStart = SDL_GetPerformanceCounter();
  if (opt_.width <= 0) opt_.width = 540;
  if (opt_.height <= 0) opt_.height = 960;

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The window is made hidden and shown once its GL is settled.
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN |
                       (opt_.offscreen ? 0 : SDL_WINDOW_RESIZABLE);
  auto closeWindow = [&] {
    if (gl_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    gl_ = nullptr;
    window_ = nullptr;
  };
  auto open = [&](int samples) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    window_ = SDL_CreateWindow(opt_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               opt_.width, opt_.height, flags);
    if (window_) gl_ = SDL_GL_CreateContext(static_cast<SDL_Window*>(window_));
    if (window_ && !gl_) closeWindow();
    return gl_ != nullptr;
  };
  // 4x multisampling where a GPU resolves the samples. Not offscreen (the pixels read
  // back must be the ones drawn) and not on a driver that draws in software: it keeps
  // every sample in main memory (66 MB of colour and depth at 1080x1920) and shades
  // them all, so it draws as offscreen does.
  if (open(0) && !opt_.offscreen && !drawsInSoftware()) {
    closeWindow();
    if (!open(4)) open(0);
  }
  if (!window_) {
    // No GL at all: a plain window still takes input; the game runs undrawn.
    window_ = SDL_CreateWindow(opt_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               opt_.width, opt_.height, opt_.offscreen ? SDL_WINDOW_HIDDEN : 0);
    if (!window_) {
      error_ = std::string("no window: ") + SDL_GetError();
      return;
    }
    log(std::string("Platform: no GL ES 3 context (") + SDL_GetError() + "), drawing is off");
  } else {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(gl_));
    setVSync(opt_.offscreen ? 0 : opt_.vsync);
    if (!opt_.offscreen) SDL_ShowWindow(static_cast<SDL_Window*>(window_));
  }
  updateDrawableSize();
  // A desktop window starts with text input on; it opens only for a field being edited
  // (an input method would otherwise take the game's keys).
  SDL_StopTextInput();
  ok_ = true;
}

SdlPlatform::~SdlPlatform() {
  impl_->audio.reset();
  writer_.stop();  // the pictures still being written are finished
  if (gl_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl_));
  // Destroying the offscreen (EGL pbuffer) window makes Mesa drop per-process state
  // that the leak checker then reports; headless runs end with the process anyway, so
  // the hidden window and the video subsystem are left for the exit to reclaim.
  if (opt_.offscreen) return;
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  if (impl_->videoInit) SDL_Quit();
}

void SdlPlatform::updateDrawableSize() {
  auto* w = static_cast<SDL_Window*>(window_);
  // On a high-density screen the drawable has more pixels than the window has units; everything
  // drawn or reported is in drawable pixels. Without GL the window's own size serves.
  if (gl_) SDL_GL_GetDrawableSize(w, &drawW_, &drawH_);
  else SDL_GetWindowSize(w, &drawW_, &drawH_);
  // A size of zero falls back to the requested one, so later code has positive sides to work with.
  if (drawW_ <= 0 || drawH_ <= 0) {
    drawW_ = opt_.width;
    drawH_ = opt_.height;
  }
}

std::string SdlPlatform::dataFolder() {
  if (dataFolder_.empty()) {
    if (!opt_.dataFolder.empty()) dataFolder_ = opt_.dataFolder;
    else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) dataFolder_ = std::string(x) + "/mugwrinkle";
    else dataFolder_ = homeFolder() + "/.local/share/mugwrinkle";
  }
  // The path is chosen once, but the folder is checked on each call, so one deleted during the run
  // is made again. The path is returned even when that fails.
  if (!files::ensureFolder(dataFolder_)) log("Platform: the data folder " + dataFolder_ + " cannot be made");
  return dataFolder_;
}

int SdlPlatform::deviceMemoryMb() { return opt_.memoryMb > 0 ? opt_.memoryMb : SDL_GetSystemRAM(); }

std::string SdlPlatform::systemLanguage() {
  // A language given in the options is taken at its word: an unknown code yields "Unknown". The
  // system's locale below falls back to English instead.
  if (!opt_.language.empty()) return languageNameForCode(opt_.language);
  std::string result = "English";
  if (SDL_Locale* l = SDL_GetPreferredLocales()) {
    // The list is ordered by preference and ends with an entry whose language is null. Only the
    // first entry is looked at.
    if (l[0].language) {
      std::string n = languageNameForCode(l[0].language);
      if (n != "Unknown") result = n;
    }
    SDL_free(l);
  } else if (const char* lang = std::getenv("LANG"); lang && *lang) {
    // Reached only when SDL gives no list. "de_DE.UTF-8" gives German, while "C" is unknown and
    // leaves English.
    std::string n = languageNameForCode(lang);
    if (n != "Unknown") result = n;
  }
  return result;
}

std::string SdlPlatform::resourceFolder() {
  return opt_.resourceFolder.empty() ? Platform::resourceFolder() : opt_.resourceFolder;
}

double SdlPlatform::nowSeconds() {
  // The counters are subtracted as whole numbers before the conversion to double, so a large start
  // value costs no precision.
  return double(SDL_GetPerformanceCounter() - impl_->perfStart) / double(SDL_GetPerformanceFrequency());
}

std::vector<PlatformEvent> SdlPlatform::pollEvents() {
  std::vector<PlatformEvent> out;
  // Permission answers and finished openers from earlier frames.
  permissions_->deliverDue();

  Impl& m = *impl_;
  int winW = 0, winH = 0;
  SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &winW, &winH);
  float sx = winW > 0 ? float(drawW_) / float(winW) : 1, sy = winH > 0 ? float(drawH_) / float(winH) : 1;
  auto toPx = [&](int x, int y, float& ox, float& oy) {
    ox = float(x) * sx;
    oy = float(drawH_) - float(y) * sy;  // origin bottom-left
  };
  auto finger = [&](PlatformEvent::Kind k, int id, float x, float y) {
    PlatformEvent e{k};
    e.id = id;
    e.x = x;
    e.y = y;
    out.push_back(e);
  };
  auto mirrorFinger = [&](PlatformEvent::Kind k) {
    finger(k, 1, 2 * m.pivotX - m.mouseX, 2 * m.pivotY - m.mouseY);
  };
  auto freeId = [&] {
    for (int id = 0;; ++id) {
      bool used = (m.mouseDown && (id == 0 || (m.mirror && id == 1)));
      for (auto& [_, v] : m.fingers) used |= v == id;
      if (!used) return id;
    }
  };

  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT: out.push_back(PlatformEvent{PlatformEvent::Quit}); break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          updateDrawableSize();
          PlatformEvent e{PlatformEvent::Resize};
          e.x = float(drawW_);
          e.y = float(drawH_);
          out.push_back(e);
        }
        break;
      case SDL_MOUSEBUTTONDOWN: {
        if (ev.button.which == SDL_TOUCH_MOUSEID) break;
        if (ev.button.button != SDL_BUTTON_LEFT && ev.button.button != SDL_BUTTON_RIGHT) break;
        if (m.mouseDown) break;
        toPx(ev.button.x, ev.button.y, m.mouseX, m.mouseY);
        m.mouseDown = true;
        finger(PlatformEvent::FingerDown, 0, m.mouseX, m.mouseY);
        m.mirror = ev.button.button == SDL_BUTTON_RIGHT || (SDL_GetModState() & KMOD_CTRL);
        if (m.mirror) {
          m.pivotX = m.mouseX;
          m.pivotY = m.mouseY;
          mirrorFinger(PlatformEvent::FingerDown);
        }
        break;
      }
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID || !m.mouseDown) break;
        toPx(ev.motion.x, ev.motion.y, m.mouseX, m.mouseY);
        finger(PlatformEvent::FingerMove, 0, m.mouseX, m.mouseY);
        if (m.mirror) mirrorFinger(PlatformEvent::FingerMove);
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which == SDL_TOUCH_MOUSEID || !m.mouseDown) break;
        if (ev.button.button != SDL_BUTTON_LEFT && ev.button.button != SDL_BUTTON_RIGHT) break;
        toPx(ev.button.x, ev.button.y, m.mouseX, m.mouseY);
        finger(PlatformEvent::FingerUp, 0, m.mouseX, m.mouseY);
        if (m.mirror) mirrorFinger(PlatformEvent::FingerUp);
        m.mouseDown = m.mirror = false;
        break;
      case SDL_FINGERDOWN: {
        int id = freeId();
        m.fingers[ev.tfinger.fingerId] = id;
        finger(PlatformEvent::FingerDown, id, ev.tfinger.x * float(drawW_), (1 - ev.tfinger.y) * float(drawH_));
        break;
      }
      case SDL_FINGERMOTION: {
        auto it = m.fingers.find(ev.tfinger.fingerId);
        if (it == m.fingers.end()) break;
        finger(PlatformEvent::FingerMove, it->second, ev.tfinger.x * float(drawW_), (1 - ev.tfinger.y) * float(drawH_));
        break;
      }
      case SDL_FINGERUP: {
        auto it = m.fingers.find(ev.tfinger.fingerId);
        if (it == m.fingers.end()) break;
        finger(PlatformEvent::FingerUp, it->second, ev.tfinger.x * float(drawW_), (1 - ev.tfinger.y) * float(drawH_));
        m.fingers.erase(it);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        SDL_Keycode k = ev.key.keysym.sym;
        bool down = ev.type == SDL_KEYDOWN;
        // Ctrl pressed or let go during a mouse drag starts or ends the mirrored finger.
        if ((k == SDLK_LCTRL || k == SDLK_RCTRL) && m.mouseDown && !ev.key.repeat) {
          if (down && !m.mirror) {
            m.mirror = true;
            m.pivotX = m.mouseX;
            m.pivotY = m.mouseY;
            mirrorFinger(PlatformEvent::FingerDown);
          } else if (!down && m.mirror) {
            mirrorFinger(PlatformEvent::FingerUp);
            m.mirror = false;
          }
        }
        if (ev.key.repeat) break;
        PlatformEvent e{down ? PlatformEvent::KeyDown : PlatformEvent::KeyUp};
        e.text = keyName(k);
        out.push_back(e);
        break;
      }
      case SDL_TEXTINPUT: {
        PlatformEvent e{PlatformEvent::TextInput};
        e.text = ev.text.text;
        out.push_back(e);
        break;
      }
      case SDL_TEXTEDITING: {
        // What the input method is composing, not typed yet ("" when it is done).
        PlatformEvent e{PlatformEvent::TextEditing};
        e.text = ev.edit.text;
        out.push_back(e);
        break;
      }
      default: break;
    }
  }
  return out;
}

void SdlPlatform::swapBuffers() {
  if (gl_) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

void SdlTextInput::start(const TextInputArea& a) {
  if (!p_.window_) return;
  // The area is in drawable pixels from the bottom; SDL wants window points from the top.
  int winW = 0, winH = 0;
  SDL_GetWindowSize(static_cast<SDL_Window*>(p_.window_), &winW, &winH);
  float sx = p_.drawW_ > 0 ? float(winW) / float(p_.drawW_) : 1, sy = p_.drawH_ > 0 ? float(winH) / float(p_.drawH_) : 1;
  SDL_Rect r{int(a.x * sx), int((float(p_.drawH_) - a.y - a.height) * sy), int(a.width * sx), int(a.height * sy)};
  SDL_SetTextInputRect(&r);
  if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

void SdlTextInput::stop() {
  if (SDL_IsTextInputActive()) SDL_StopTextInput();
}

bool SdlTextInput::isOpen() const { return SDL_IsTextInputActive() == SDL_TRUE; }

void SdlPlatform::setVSync(int interval) {
  if (!gl_) return;
  // Adaptive vsync (-1) falls back to plain vsync where the driver lacks it.
  if (SDL_GL_SetSwapInterval(interval) != 0 && interval < 0) SDL_GL_SetSwapInterval(1);
}

AudioDevice& SdlPlatform::audio() {
  if (!impl_->audio) {
    impl_->audio = std::make_unique<SdlAudio>([this](const std::string& l) { log(l); });
    // Runs before open() starts the audio subsystem, which reads the variable. The 0 keeps a
    // driver the user has already chosen.
    if (!opt_.audio) setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  return *impl_->audio;
}

std::string SdlPlatform::picturesFolder() const {
  return opt_.galleryFolder.empty() ? xdgPicturesFolder() : opt_.galleryFolder;
}

int SdlPlatform::runPermissionDialog(const std::string& title, const std::string& message) {
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "Allow"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "Deny"},
      {0, 2, "Don't ask again"},
  };
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_INFORMATION;
  box.title = title.c_str();
  box.message = message.c_str();
  box.numbuttons = 3;
  box.buttons = buttons;
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {  // could not ask
    std::fprintf(stderr, "mugwrinkle: the permission question could not be shown: %s\n", SDL_GetError());
    return 3;
  }
  return pressed == 0 ? 0 : pressed == 2 ? 2 : 1;         // closed: refused this once
}

LightSensor& SdlPlatform::lightSensor() {
  if (!light_) light_ = openIioLightSensor([this] { return nowSeconds(); });
  return *light_;
}

void SdlPlatform::openUrl(const std::string& url) {
  // Recorded before the attempt, so an address that fails to open is in the dump too.
  rec_.url(url);
  if (SDL_OpenURL(url.c_str()) != 0) log(std::string("Platform: the address could not be opened: ") + SDL_GetError());
}

void SdlPlatform::showDialog(const std::string& title, const std::string& message, const std::string& yes,
                             const std::string& no, const std::string& url) {
  rec_.note("dialogs", {{"title", title}, {"message", message}, {"yes", yes}, {"no", no}, {"url", url}});
  log("Platform: no system dialog on the desktop for \"" + title + "\"");
}

nlohmann::json SdlPlatform::servicesJson() {
  nlohmann::json j = rec_.json();
  j["gallery"] = gallery_.records();
  j["share"] = share_.records();
  j["dataFolder"] = dataFolder_;
  return j;
}

}  // namespace mw
