// A request for a two-button dialog of the operating system: title, message, the two
// button texts and an address handed to it. init() passes it to the platform, which
// shows it where it can (the desktop records and logs it: it has no dialog that would
// not stop the game's frames).
#pragma once
#include <string>

namespace mw {

class World;

class NativeDialog {
 public:
  NativeDialog(std::string title, std::string message);
  NativeDialog(std::string title, std::string message, std::string yesButtonText, std::string noButtonText);

  void SetUrlString(const std::string& url) { urlString = url; }
  void init(World& w) const;

  const std::string& Title() const { return title; }
  const std::string& Message() const { return message; }
  const std::string& YesButton() const { return yesButton; }
  const std::string& NoButton() const { return noButton; }

 private:
  std::string title;
  std::string message;
  std::string yesButton = "Yes";
  std::string noButton = "No";

 public:
  std::string urlString;
};

}  // namespace mw
