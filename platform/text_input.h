// The platform's text input: while it is open, what the player types arrives as the
// platform's TextInput events (committed UTF-8) and TextEditing events (the text still
// being composed by an input method). On a desktop window it is the window's text input
// (with its input method's candidates placed by the field's rectangle); on a phone the
// same calls bring up and put away the on-screen keyboard. Three forms: none (nothing
// opens), the desktop's, and the headless recording one, whose state the dump shows.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>

namespace mw {

// Where the field being typed into lies on the screen, in pixels, origin bottom-left.
struct TextInputArea {
  float x = 0, y = 0, width = 0, height = 0;
};

class TextInputService {
 public:
  virtual ~TextInputService() = default;
  // Opens the text input (the keyboard) for a field at `area`; opening it again moves it.
  virtual void start(const TextInputArea& area) = 0;
  virtual void stop() = 0;
  virtual bool isOpen() const = 0;
};

class NullTextInput : public TextInputService {
 public:
  void start(const TextInputArea&) override {}
  void stop() override {}
  bool isOpen() const override { return false; }
};

// Keeps whether it is open and counts the openings and closings; the typing itself is
// the script's (its "text" and "key" actions).
class RecordingTextInput : public TextInputService {
 public:
  void start(const TextInputArea& area) override {
    if (!open_) ++opened_;
    open_ = true;
    area_ = area;
  }
  void stop() override {
    if (open_) ++closed_;
    open_ = false;
  }
  bool isOpen() const override { return open_; }
  int opened() const { return opened_; }
  int closed() const { return closed_; }
  // {"open": bool, "opened": n, "closed": n, "area": [x, y, w, h]}
  nlohmann::json json() const {
    return {{"open", open_}, {"opened", opened_}, {"closed", closed_},
            {"area", {area_.x, area_.y, area_.width, area_.height}}};
  }

 private:
  bool open_ = false;
  int opened_ = 0, closed_ = 0;
  TextInputArea area_;
};

}  // namespace mw
