/*
 * Checks the character file loader from both sides: the six shipped files must load with
 * consistent ids and limits, and damaged input must be refused with a message that helps to find
 * the damage. The refusals start from Tobrik's good file, parsed to JSON, broken in one place by a
 * small edit and handed back as text, so nothing on disk changes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <nlohmann/json.hpp>

#include "content/character_def.h"

using namespace mw;

namespace {
std::string assets() { return std::string(MW_SOURCE_DIR) + "/assets"; }
// Reads the file anew on each call, so a caller may edit its copy freely; a file that cannot be
// opened makes parse throw, which fails the test.
nlohmann::json tobrik() {
  std::ifstream in(characterPath(assets(), "Tobrik"));
  return nlohmann::json::parse(in);
}
}  // namespace

TEST(CharacterDef, AllSixFilesLoadAndDiffer) {
  // A set drops duplicates, so two characters with the same hair style and the same skin red leave
  // fewer than six entries.
  std::set<std::string> looks;
  for (int i = 0; i < 6; ++i) {
    std::string err;
    auto d = loadCharacter(characterPath(assets(), kCharacterKeys[size_t(i)]), err);
    ASSERT_TRUE(d) << err;
    EXPECT_EQ(d->key, kCharacterKeys[size_t(i)]);
    // The id in a file is its position in kCharacterKeys, so reordering one means renumbering the
    // other.
    EXPECT_EQ(d->id, i);
    for (auto& L : d->limits) {
      EXPECT_LE(L.minX, L.maxX);
      EXPECT_LE(L.minY, L.maxY);
    }
    // hair style + skin colour tell them apart at a glance
    looks.insert(std::to_string(int(d->hairStyle)) + "/" + std::to_string(d->skin.r));
  }
  EXPECT_EQ(looks.size(), 6u);
}

TEST(CharacterDef, KeysAreCaseInsensitiveAndUnknownIsRejected) {
  EXPECT_EQ(characterIndex("tobrik"), 0);
  EXPECT_EQ(characterIndex("QUIMEL"), 5);
  EXPECT_EQ(characterIndex("Nobody"), -1);
  EXPECT_EQ(characterPath("/a", "Zefi"), "/a/characters/zefi.json");
}

// Every bad file names the file, the field and the value.
TEST(CharacterDef, BadInputNamesFileFieldAndValue) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> edit;
    std::vector<std::string> mustSay;
  };
  // Each edit relies on Tobrik's values: 0.3 must stay above his maxX. Id 6 is one past the last,
  // 5, and 1e39 fits a double but exceeds a float's largest value, about 3.4e38.
  const Case cases[] = {
      {"min above max", [](auto& j) { j["controllers"]["NoseController"]["minX"] = 0.3; },
       {"controllers.NoseController.minX", "0.3", "maxX"}},
      {"unknown key", [](auto& j) { j["head"]["wdth"] = 1; }, {"head.wdth", "unknown key"}},
      {"unknown top-level key", [](auto& j) { j["extra"] = true; }, {"\"extra\"", "unknown"}},
      {"out of range", [](auto& j) { j["eyes"]["size"] = 3; }, {"eyes.size", "3", "out of range"}},
      {"wrong type", [](auto& j) { j["head"]["jaw"] = "wide"; }, {"head.jaw", "\"wide\"", "not a number"}},
      {"missing", [](auto& j) { j["mouth"].erase("width"); }, {"mouth.width", "missing"}},
      {"missing controller", [](auto& j) { j["controllers"].erase("R_EarController"); },
       {"controllers.R_EarController", "missing"}},
      {"bad colour", [](auto& j) { j["colours"]["skin"] = "#12345g"; }, {"colours.skin", "#12345g"}},
      {"unknown hair colour", [](auto& j) { j["hair"]["colour"] = "green"; }, {"hair.colour", "green", "redBlack"}},
      {"unknown character", [](auto& j) { j["key"] = "Bob"; }, {"key", "Bob"}},
      {"id out of range", [](auto& j) { j["id"] = 6; }, {"id", "6"}},
      {"NaN-like huge", [](auto& j) { j["controllers"]["MouthController"]["maxY"] = 1e39; },
       {"controllers.MouthController.maxY", "out of range"}},
  };
  for (auto& c : cases) {
    auto j = tobrik();
    c.edit(j);
    std::string err;
    auto d = parseCharacter(j.dump(), "x/tobrik.json", err);
    EXPECT_FALSE(d) << c.what;
    EXPECT_NE(err.find("x/tobrik.json"), std::string::npos) << c.what << ": " << err;
    for (auto& s : c.mustSay) EXPECT_NE(err.find(s), std::string::npos) << c.what << ": " << err;
  }
}

TEST(CharacterDef, MissingAndMalformedFiles) {
  std::string err;
  EXPECT_FALSE(loadCharacter("/nonexistent/nobody.json", err));
  EXPECT_NE(err.find("/nonexistent/nobody.json"), std::string::npos);
  // The last two are well-formed JSON but not objects, so a syntax check alone would let them
  // through.
  for (const char* text : {"{\"key\": \"Tobrik\",", "", "[1,2]", "null"}) {
    EXPECT_FALSE(parseCharacter(text, "f.json", err)) << text;
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(err.rfind("f.json: ", 0), 0u) << err;
  }
}
