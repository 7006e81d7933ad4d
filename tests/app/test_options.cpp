/*
 * Checks how command-line words become an Options value, and which words are refused. Each test
 * hands a list of words to parseOptions through a small helper and then looks at the result's ok
 * and error and at the filled fields. A fresh Options is used wherever defaults matter, since the
 * parser writes into the one it is given. The last test reads the usage text instead.
 */
#include <gtest/gtest.h>

#include "app/options.h"

using namespace mw;

namespace {
// Takes the list by value so that a test can pass a braced list directly; the parsed fields land
// in the caller's `o`.
OptionsResult parse(std::vector<std::string> a, Options& o) { return parseOptions(a, o); }
}  // namespace

TEST(Options, EveryFlagIsTaken) {
  Options o;
  auto r = parse({"--headless", "--scene", "Logo", "--character", "Zefi", "--frames", "10",
                  "--fixed-dt", "0.02", "--input", "in.jsonl", "--dump", "out.json",
                  "--data-dir", "/tmp/d", "--gallery-dir", "/tmp/g", "--screen", "1080x1920",
                  "--memory-mb", "2048", "--language", "de", "--seed", "42", "--log", "l.txt"},
                 o);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.scene, "Logo");
  EXPECT_EQ(o.character, "Zefi");
  EXPECT_EQ(o.frames, 10);
  EXPECT_FLOAT_EQ(o.fixedDt, 0.02f);
  EXPECT_TRUE(o.fixedDtGiven);
  EXPECT_EQ(o.input, "in.jsonl");
  EXPECT_EQ(o.dump, "out.json");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.galleryDir, "/tmp/g");
  EXPECT_EQ(o.screenW, 1080);
  EXPECT_EQ(o.screenH, 1920);
  EXPECT_EQ(o.memoryMb, 2048);
  EXPECT_EQ(o.language, "de");
  // Asserted rather than expected: the next check dereferences the optional, which must hold a
  // value by then.
  ASSERT_TRUE(o.seed.has_value());
  EXPECT_EQ(*o.seed, 42u);
  EXPECT_EQ(o.logFile, "l.txt");
}

TEST(Options, DefaultsAndInlineValues) {
  Options o;
  ASSERT_TRUE(parse({}, o).ok);
  EXPECT_FALSE(o.headless);
  // Only the default gives -1 here, as the flag itself refuses negative numbers (see the table of
  // bad flags below).
  EXPECT_EQ(o.frames, -1);
  EXPECT_FLOAT_EQ(o.fixedDt, 1.0f / 60.0f);
  EXPECT_FALSE(o.seed.has_value());
  EXPECT_FALSE(o.fakeCamerasGiven) << "a window without the flag keeps the desktop's cameras";
  Options none;
  // The camera list is empty both without the flag and with "none", so fakeCamerasGiven is what
  // tells the two apart.
  ASSERT_TRUE(parse({"--fake-camera", "none"}, none).ok);
  EXPECT_TRUE(none.fakeCamerasGiven) << "none replaces the desktop's cameras with no camera";
  EXPECT_TRUE(none.fakeCameras.empty());
  Options p;
  // Values joined with "=" must read like values in the next word, and 0 is a valid frame count.
  ASSERT_TRUE(parse({"--frames=0", "--language=German", "--help", "--startup-profile"}, p).ok);
  EXPECT_TRUE(p.startupProfile);
  EXPECT_FALSE(o.startupProfile);
  EXPECT_EQ(p.frames, 0);
  EXPECT_EQ(p.language, "German");
  EXPECT_TRUE(p.help);
}

// Each row pairs a command line with the text its error must contain. The rows cover an unknown
// flag, a stray word, a missing value, trailing characters ("10x"), values out of range, and a
// value given to a flag that takes none ("--headless=yes").
TEST(Options, BadFlagsAreRefusedWithTheFlagNamed) {
  struct Case {
    std::vector<std::string> args;
    const char* mention;
  } cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"stray"}, "stray"},
      {{"--frames"}, "--frames"},
      {{"--frames", "-1"}, "--frames"},
      {{"--frames", "ten"}, "--frames"},
      {{"--frames", "10x"}, "--frames"},
      {{"--fixed-dt", "0"}, "--fixed-dt"},
      {{"--fixed-dt", "nan"}, "--fixed-dt"},
      {{"--fixed-dt", "-0.1"}, "--fixed-dt"},
      {{"--screen", "1080"}, "--screen"},
      {{"--screen", "0x100"}, "--screen"},
      {{"--screen", "100x"}, "--screen"},
      {{"--screen", "100x-5"}, "--screen"},
      {{"--memory-mb", "0"}, "--memory-mb"},
      {{"--language", "klingon"}, "--language"},
      {{"--seed", "-3"}, "--seed"},
      {{"--scene", ""}, "--scene"},
      {{"--headless=yes"}, "--headless"},
      {{"--startup-profile=1"}, "--startup-profile"},
      {{"--fake-camera", "side"}, "--fake-camera"},
      {{"--fake-camera", "front:45"}, "--fake-camera"},
      {{"--camera-facing", "up"}, "--camera-facing"},
  };
  for (auto& c : cases) {
    Options o;
    auto r = parse(c.args, o);
    EXPECT_FALSE(r.ok) << c.args[0];
    EXPECT_NE(r.error.find(c.mention), std::string::npos) << r.error;
  }
}

// Looks for each name as plain text anywhere in the usage, so wording and layout can change
// freely.
TEST(Options, UsageListsEveryFlag) {
  std::string u = usageText();
  for (const char* f : {"--headless", "--scene", "--character", "--frames", "--fixed-dt", "--input",
                        "--dump", "--data-dir", "--gallery-dir", "--screen", "--memory-mb",
                        "--language", "--seed", "--log", "--startup-profile"})
    EXPECT_NE(u.find(f), std::string::npos) << f;
}
