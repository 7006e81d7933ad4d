/*
 * Checks how text with one JSON object a line becomes a list of actions timed by frame.
 * Script::parse fills a Script and returns true, or returns false with a message that starts with
 * the bad line's number. One test reads a well-formed script back field by field, the next puts
 * single bad lines after good ones, and the last two cover falling frame numbers and a path that
 * cannot be read. Except for that path, the scripts are strings in memory, so the tests need no
 * files of their own.
 */
#include <gtest/gtest.h>

#include "app/script.h"

using namespace mw;

TEST(Script, ParsesEveryActionAndSkipsBlankAndCommentLines) {
  // The text has fourteen lines: two comments, one blank line and eleven actions. The invoke line
  // ends in \r\n, so a carriage return before the newline has to be accepted too.
  const char* text =
      "# a comment\n"
      "\n"
      "{\"at\": 0, \"touch\": {\"id\": 1, \"phase\": \"began\", \"x\": 10, \"y\": 20}}\n"
      "   # indented comment\n"
      "{\"at\": 0, \"touch\": {\"phase\": \"moved\", \"object\": \"Head\", \"dx\": 3, \"dy\": -4}}\n"
      "{\"at\": 1, \"key\": {\"name\": \"R\", \"phase\": \"up\"}}\n"
      "{\"at\": 1, \"click\": \"B_Play\"}\n"
      "{\"at\": 2, \"invoke\": \"Probe.Add\", \"args\": [2, \"x\"], \"object\": \"P\"}\r\n"
      "{\"at\": 2, \"set\": {\"field\": \"Probe.speed\", \"value\": [1, 2]}}\n"
      "{\"at\": 3, \"answer\": {\"permission\": \"android.permission.CAMERA\", \"with\": \"denied_dont_ask\"}}\n"
      "{\"at\": 3, \"camera\": [{\"name\": \"Front\", \"front\": true, \"width\": 64, \"rotation\": 90, \"mirrored\": true}, {\"name\": \"Back\"}]}\n"
      "{\"at\": 4, \"dump\": \"after\"}\n"
      "{\"at\": 4, \"screenshot\": \"shot.png\"}\n"
      "{\"at\": 5, \"text\": \"Caf\u00e9 \u2764\"}\n";
  Script s;
  std::string err;
  ASSERT_TRUE(Script::parse(text, s, err)) << err;
  const auto& a = s.actions();
  // An assert, because the checks below index up to a[10] and would read past the end of a shorter
  // list.
  ASSERT_EQ(a.size(), 11u);
  EXPECT_EQ(a[0].line, 3);
  EXPECT_EQ(a[0].id, 1);
  EXPECT_TRUE(a[0].hasPoint);
  EXPECT_FLOAT_EQ(a[0].y, 20);
  // This touch gives no id, which reads as 0, and names an object with an offset instead of x and
  // y, so it has no point.
  EXPECT_EQ(a[1].id, 0);
  EXPECT_EQ(a[1].phase, TouchPhase::Moved);
  EXPECT_FALSE(a[1].hasPoint);
  EXPECT_EQ(a[1].object, "Head");
  EXPECT_FLOAT_EQ(a[1].dy, -4);
  EXPECT_EQ(a[2].key, "R");
  EXPECT_FALSE(a[2].down);
  EXPECT_EQ(a[3].kind, ScriptAction::Click);
  // The name is split at its dot: "Probe.Add" gives component "Probe" and member "Add". A set
  // action's field is split the same way.
  EXPECT_EQ(a[4].component, "Probe");
  EXPECT_EQ(a[4].member, "Add");
  EXPECT_EQ(a[4].args.size(), 2u);
  EXPECT_EQ(a[4].object, "P");
  EXPECT_EQ(a[5].member, "speed");
  // The object is optional, and leaving it out gives an empty name rather than an error.
  EXPECT_TRUE(a[5].object.empty());
  EXPECT_EQ(a[6].answer, PermissionAnswer::DeniedDontAskAgain);
  ASSERT_EQ(a[7].cameras.size(), 2u);
  EXPECT_TRUE(a[7].cameras[0].info.front);
  EXPECT_EQ(a[7].cameras[0].format.width, 64);
  EXPECT_EQ(a[7].cameras[0].format.rotation, 90);
  EXPECT_TRUE(a[7].cameras[0].format.mirrored);
  // The second camera has only a name, so its flags must be false and not carried over from the
  // first.
  EXPECT_FALSE(a[7].cameras[1].info.front);
  EXPECT_FALSE(a[7].cameras[1].format.mirrored);
  EXPECT_EQ(a[8].text, "after");
  EXPECT_EQ(a[9].kind, ScriptAction::Screenshot);
  EXPECT_EQ(a[10].kind, ScriptAction::Text);
  EXPECT_EQ(a[10].text, "Caf\xC3\xA9 \xE2\x9D\xA4");  // the JSON escapes, as UTF-8
  EXPECT_EQ(s.lastFrame(), 5);
  // Both the invoke and the set line are at frame 2, so one frame can hold several actions.
  EXPECT_EQ(s.at(2).size(), 2u);
}

TEST(Script, EachBadLineKindNamesItsLine) {
  const char* good = "{\"at\": 0, \"dump\": \"a\"}\n# fine\n";
  // A line that must be refused, and a piece of text its error must contain so that the reader can
  // find the mistake.
  struct Case {
    const char* line;
    const char* mention;
  } cases[] = {
      {"{\"at\": 0, \"dump\": ", "not JSON"},
      {"[1, 2]", "JSON object"},
      {"{\"dump\": \"x\"}", "\"at\""},
      {"{\"at\": -1, \"dump\": \"x\"}", "\"at\""},
      {"{\"at\": 1.5, \"dump\": \"x\"}", "\"at\""},
      {"{\"at\": 1}", "no action"},
      {"{\"at\": 1, \"dump\": \"x\", \"click\": \"B\"}", "more than one action"},
      {"{\"at\": 1, \"dump\": \"x\", \"extra\": 1}", "extra"},
      {"{\"at\": 1, \"touch\": {\"phase\": \"pressed\", \"x\": 1, \"y\": 1}}", "pressed"},
      {"{\"at\": 1, \"touch\": {\"x\": 1, \"y\": 1}}", "phase"},
      {"{\"at\": 1, \"touch\": {\"phase\": \"began\", \"x\": 1}}", "\"y\""},
      {"{\"at\": 1, \"touch\": {\"phase\": \"began\", \"x\": 1, \"y\": 1, \"object\": \"H\"}}", "not both"},
      {"{\"at\": 1, \"touch\": {\"phase\": \"began\", \"x\": \"1\", \"y\": 1}}", "number"},
      {"{\"at\": 1, \"touch\": {\"id\": -2, \"phase\": \"began\", \"x\": 1, \"y\": 1}}", "id"},
      {"{\"at\": 1, \"touch\": {\"phase\": \"began\", \"x\": 1, \"y\": 1, \"dx\": 2}}", "dx"},
      {"{\"at\": 1, \"key\": {\"name\": \"R\", \"phase\": \"pressed\"}}", "pressed"},
      {"{\"at\": 1, \"key\": {\"phase\": \"down\"}}", "name"},
      {"{\"at\": 1, \"click\": 3}", "click"},
      {"{\"at\": 1, \"text\": \"\"}", "text"},
      {"{\"at\": 1, \"text\": [\"a\"]}", "text"},
      {"{\"at\": 1, \"invoke\": \"NoDot\"}", "Component.Operation"},
      {"{\"at\": 1, \"invoke\": \"Probe.\"}", "Component.Operation"},
      {"{\"at\": 1, \"invoke\": \"Probe.Add\", \"args\": 3}", "args"},
      {"{\"at\": 1, \"set\": {\"field\": \"Probe.speed\"}}", "value"},
      {"{\"at\": 1, \"set\": {\"field\": \"speed\", \"value\": 1}}", "Component.field"},
      {"{\"at\": 1, \"answer\": {\"permission\": \"P\", \"with\": \"maybe\"}}", "maybe"},
      {"{\"at\": 1, \"camera\": {\"name\": \"F\"}}", "array"},
      {"{\"at\": 1, \"camera\": [{\"front\": true}]}", "name"},
      {"{\"at\": 1, \"screenshot\": \"\"}", "screenshot"},
      // numbers beyond their type are refused, not wrapped round or made infinite
      {"{\"at\": 18446744073709551615, \"dump\": \"x\"}", "\"at\""},
      {"{\"at\": 1, \"touch\": {\"id\": 4294967296, \"phase\": \"began\", \"x\": 1, \"y\": 1}}", "id"},
      {"{\"at\": 1, \"touch\": {\"phase\": \"began\", \"x\": 1e300, \"y\": 1}}", "\"x\" in touch is too large"},
      {"{\"at\": 1, \"touch\": {\"phase\": \"began\", \"object\": \"H\", \"dy\": -1e39}}", "\"dy\" in touch is too large"},
  };
  for (auto& c : cases) {
    Script s;
    std::string err;
    EXPECT_FALSE(Script::parse(std::string(good) + c.line + "\n", s, err)) << c.line;
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix.
    EXPECT_EQ(err.rfind("script:3: ", 0), 0u) << c.line << " → " << err;
    EXPECT_NE(err.find(c.mention), std::string::npos) << c.line << " → " << err;
  }
}

TEST(Script, LinesOutOfFrameOrderAreRefused) {
  Script s;
  std::string err;
  EXPECT_FALSE(Script::parse("{\"at\": 5, \"dump\": \"a\"}\n{\"at\": 5, \"dump\": \"b\"}\n"
                             "{\"at\": 4, \"dump\": \"c\"}\n",
                             s, err));
  EXPECT_EQ(err.rfind("script:3: ", 0), 0u) << err;
  EXPECT_NE(err.find("order"), std::string::npos) << err;
  EXPECT_TRUE(s.empty());  // nothing half-parsed is handed out
}

TEST(Script, MissingFileIsAnError) {
  Script s;
  std::string err;
  EXPECT_FALSE(Script::load("/nonexistent/in.jsonl", s, err));
  // There is no line to name here, so the message has to carry the path.
  EXPECT_NE(err.find("/nonexistent/in.jsonl"), std::string::npos);
}
