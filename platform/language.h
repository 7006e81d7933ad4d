// System language names as the game knows them ("English", "German" …) from a locale
// code ("de", "de_DE", "pt-BR"); shared by the desktop and headless backends.
#pragma once
#include <string>

namespace mw {

// "Unknown" for a code we have no name for; a full name ("French") is returned as is.
std::string languageNameForCode(const std::string& code);
// True when `code` is a language code or name that languageNameForCode knows.
bool isKnownLanguage(const std::string& code);

}  // namespace mw
