// Every reader of JSON from outside refuses text nested deeper than kMaxJsonDepth with a
// plain reason (deeply nested text used to run the stack out when a reader printed,
// copied or compared the value it had read).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/script.h"
#include "content/character_def.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/json_text.h"
#include "engine/core/prefs.h"

namespace mw {
namespace {

std::string nested(int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); }

TEST(OutsideJson, NestingIsBoundedAndStringsDoNotCount) {
  struct Case {
    std::string text;
    bool ok;
  } cases[] = {
      {nested(kMaxJsonDepth), true},
      {nested(kMaxJsonDepth + 1), false},
      {"{\"a\": \"" + std::string(500, '[') + "\\\"[{\"}", true},  // brackets inside a string
      {"{\"a\": " + nested(kMaxJsonDepth - 1) + "}", true},
      {"{\"a\": {\"b\": " + nested(kMaxJsonDepth - 1) + "}}", false},
  };
  for (const Case& c : cases) {
    nlohmann::json j;
    std::string why;
    EXPECT_EQ(parseJsonText(c.text, j, why), c.ok) << c.text.substr(0, 80) << " → " << why;
    if (!c.ok) { EXPECT_NE(why.find("nest more than 64 deep"), std::string::npos) << why; }
  }
  nlohmann::json j;
  std::string why;
  EXPECT_FALSE(parseJsonText("{\"a\": ", j, why));
  EXPECT_EQ(why.find("[json.exception"), std::string::npos) << why;  // the readable part only
  EXPECT_NE(why.find("unexpected end of input"), std::string::npos) << why;
}

TEST(OutsideJson, EveryReaderRefusesTextNestedTooDeep) {
  const std::string deep = nested(200000);
  struct Reader {
    const char* name;
    std::string text;
    std::function<std::string(const std::string&)> read;  // the error, "" when it read
  } readers[] = {
      {"character file", "{\"key\": " + deep + "}",
       [](const std::string& t) {
         std::string err;
         return parseCharacter(t, "deep.json", err) ? std::string() : err;
       }},
      {"sound bank", "{\"events\": {\"a\": {\"recipe\": \"click\", \"args\": {\"x\": " + deep + "}}}}",
       [](const std::string& t) {
         SoundBank bank;
         std::vector<std::string> errors;
         return bank.loadText(t, "deep.json", 44100, errors) ? std::string() : errors.at(0);
       }},
      {"input script", "{\"at\": 1, \"invoke\": \"A.b\", \"args\": [" + deep + "]}\n",
       [](const std::string& t) {
         Script s;
         std::string err;
         return Script::parse(t, s, err) ? std::string() : err;
       }},
      {"key-value store", "{\"k\": " + deep + "}",
       [](const std::string& t) {
         Prefs p;
         std::string why;
         return p.loadText(t, why) ? std::string() : why;
       }},
  };
  for (const Reader& r : readers) {
    std::string err = r.read(r.text);
    EXPECT_NE(err.find("nest more than 64 deep"), std::string::npos) << r.name << ": " << err;
  }
}

}  // namespace
}  // namespace mw
