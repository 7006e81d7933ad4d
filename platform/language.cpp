/*
 * Turns a locale code or a full language name into the game's language name by searching one
 * table, first for an exact name and then for the code's leading part.
 */
#include "platform/language.h"

#include <cctype>
#include <utility>

namespace mw {

namespace {
// Codes are unique but names may repeat: "no" and "nb" both give Norwegian, "sr" and "hr" both
// give SerboCroatian.
const std::pair<const char*, const char*> kLanguages[] = {
    {"en", "English"},   {"es", "Spanish"},   {"fr", "French"},     {"de", "German"},
    {"it", "Italian"},   {"pt", "Portuguese"}, {"nl", "Dutch"},     {"ru", "Russian"},
    {"pl", "Polish"},    {"sv", "Swedish"},   {"da", "Danish"},     {"no", "Norwegian"},
    {"nb", "Norwegian"}, {"fi", "Finnish"},   {"cs", "Czech"},      {"sk", "Slovak"},
    {"hu", "Hungarian"}, {"ro", "Romanian"},  {"bg", "Bulgarian"},  {"el", "Greek"},
    {"tr", "Turkish"},   {"uk", "Ukrainian"}, {"ar", "Arabic"},     {"he", "Hebrew"},
    {"ja", "Japanese"},  {"ko", "Korean"},    {"zh", "Chinese"},    {"th", "Thai"},
    {"vi", "Vietnamese"}, {"id", "Indonesian"}, {"ca", "Catalan"},  {"eu", "Basque"},
    {"is", "Icelandic"}, {"lt", "Lithuanian"}, {"lv", "Latvian"},   {"et", "Estonian"},
    {"sl", "Slovenian"}, {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"af", "Afrikaans"},
    {"be", "Belarusian"}, {"fo", "Faroese"},
};
}  // namespace

std::string languageNameForCode(const std::string& code) {
  // Names match with exact case: "French" is found here, while "french" goes on to the code search
  // and ends as "Unknown".
  for (auto& [c, name] : kLanguages)
    if (code == name) return name;
  std::string lang;
  for (char ch : code) {
    if (ch == '_' || ch == '-' || ch == '.' || ch == '@') break;
    // tolower is undefined for negative values other than EOF, which a plain char may hold, hence
    // the cast. "pt-BR" leaves "pt", "de_DE.UTF-8" leaves "de".
    lang += char(std::tolower(static_cast<unsigned char>(ch)));
  }
  for (auto& [c, name] : kLanguages)
    if (lang == c) return name;
  return "Unknown";
}

bool isKnownLanguage(const std::string& code) { return languageNameForCode(code) != "Unknown"; }

}  // namespace mw
