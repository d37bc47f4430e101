// Reading input scripts: key names, commands that become several steps,
// comments, and the lines a script cannot have.
#include "hosts/headless/script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using machine::script::ParseScript;
using machine::script::Step;
using machine::script::StepKind;

// Feeds script text to ParseScript and compares the steps it returns with the expected kinds, key
// bytes, coordinates, buttons, times, file names and line numbers. Scripts that must be readable
// go through Parse, and Keys flattens their steps to one string a key; tests of unreadable lines
// call ParseScript directly because they need its error text. Ext builds an extended key as two
// bytes, NUL and then the scan code, so F1 is 0 and 59.
std::string Ext(int scanCode) { return std::string(1, '\0') + char(scanCode); }

// A script that is refused is recorded as a failure but does not stop the test: ASSERT cannot be
// used in a function that returns a value. Callers that index the result check its size first
// where it could be short.
std::vector<Step> Parse(const std::string& text) {
  std::vector<Step> steps;
  std::string error;
  EXPECT_TRUE(ParseScript(text, steps, error)) << text << ": " << error;
  return steps;
}

// The keys of key steps, and of typed texts one byte a key.
std::vector<std::string> Keys(const std::vector<Step>& steps) {
  std::vector<std::string> keys;
  for (const Step& step : steps) {
    EXPECT_TRUE(step.kind == StepKind::Key || step.kind == StepKind::Type);
    if (step.kind == StepKind::Key) keys.push_back(step.key);
    // A typed text is one step with all its keys in one string; splitting it makes it comparable
    // with single key steps.
    if (step.kind == StepKind::Type)
      for (char key : step.key) keys.emplace_back(1, key);
  }
  return keys;
}

// Command and key names match in either case, but a single letter keeps its own. Characters beyond
// ASCII become their code page 437 byte: ä is 84h, ß is E1h.
TEST(ScriptTest, KeyNamesGiveTheirKeyStrings) {
  const struct {
    const char* line;
    std::string key;
  } cases[] = {
      // clang-format off
      {"key a", "a"},          {"key A", "A"},           {"key 0", "0"},          {"key ä", "\x84"},
      {"key ß", "\xE1"},       {"key ☺", "\x01"},        {"key Enter", "\r"},     {"key enter", "\r"},
      {"key Esc", "\x1b"},     {"key Tab", "\t"},        {"key Backspace", "\b"}, {"key Space", " "},
      {"key Ins", Ext(82)},    {"key Del", Ext(83)},     {"key Home", Ext(71)},   {"key End", Ext(79)},
      {"key PgUp", Ext(73)},   {"key PgDn", Ext(81)},    {"key Up", Ext(72)},     {"key Down", Ext(80)},
      {"key Left", Ext(75)},   {"key Right", Ext(77)},   {"key F1", Ext(59)},     {"key F7", Ext(65)},
      {"key F10", Ext(68)},    {"key F11", Ext(133)},    {"key F12", Ext(134)},   {"key code 65", "A"},
      {"key code 0", std::string(1, '\0')},              {"key ext 59", Ext(59)}, {"KEY  Esc  ", "\x1b"},
      // clang-format on
  };
  for (const auto& c : cases) {
    const std::vector<Step> steps = Parse(c.line);
    ASSERT_EQ(steps.size(), 1u) << c.line;
    EXPECT_EQ(steps[0].kind, StepKind::Key) << c.line;
    EXPECT_EQ(steps[0].key, c.key) << c.line;
  }
}

TEST(ScriptTest, TypeLineAndClickBecomeSeveralSteps) {
  EXPECT_EQ(Keys(Parse("type Grüße")), (std::vector<std::string>{"G", "r", "\x81", "\xE1", "e"}));
  EXPECT_EQ(Keys(Parse("type  two words")).front(), " ");  // blanks after the first one are typed
  EXPECT_EQ(Keys(Parse("type C#")), (std::vector<std::string>{"C", "#"}));
  // "line" is "type" with Enter added, and unlike "type" it may stand without a text.
  EXPECT_EQ(Keys(Parse("line ab")), (std::vector<std::string>{"a", "b", "\r"}));
  EXPECT_EQ(Keys(Parse("line")), (std::vector<std::string>{"\r"}));

  // The move comes first so that the button goes down at 10, 20 and not where the mouse was
  // before.
  std::vector<Step> click = Parse("click right 10 20");
  ASSERT_EQ(click.size(), 3u);
  EXPECT_EQ(click[0].kind, StepKind::Move);
  EXPECT_EQ(click[0].x, 10);
  EXPECT_EQ(click[0].y, 20);
  EXPECT_EQ(click[1].kind, StepKind::Press);
  EXPECT_EQ(click[1].button, 2);
  EXPECT_EQ(click[2].kind, StepKind::Release);
  EXPECT_EQ(click[2].button, 2);

  // With no button named, the numbers are the position and the button is 1.
  click = Parse("click 5 6");
  ASSERT_EQ(click.size(), 3u);
  EXPECT_EQ(click[1].button, 1);
  // Without a position there is no move, just press and release.
  click = Parse("click middle");
  ASSERT_EQ(click.size(), 2u);
  EXPECT_EQ(click[0].kind, StepKind::Press);
  EXPECT_EQ(click[0].button, 4);
  EXPECT_EQ(Parse("click").size(), 2u);
  EXPECT_EQ(Parse("press")[0].button, 1);
  EXPECT_EQ(Parse("release right")[0].button, 2);
}

TEST(ScriptTest, WaitsSnapshotsCommentsAndLineNumbers) {
  const std::vector<Step> steps = Parse(
      "# a script\r\n"
      "\n"
      "wait 1.25   # a comment after a blank\r\n"
      "  snap out dir/picture 1.png\n"
      "pixels p.bin\ntext t.txt\ncharset c.bin\ndac d.bin\nclose\n");
  ASSERT_EQ(steps.size(), 7u);
  EXPECT_EQ(steps[0].kind, StepKind::Wait);
  // Seconds become whole microseconds: 1.25 gives 1250000.
  EXPECT_EQ(steps[0].microseconds, 1250000);
  EXPECT_EQ(steps[0].line, 3);
  EXPECT_EQ(steps[1].kind, StepKind::Snap);
  // A file name runs to the end of its line and keeps its blanks; those before the command are
  // dropped.
  EXPECT_EQ(steps[1].file, "out dir/picture 1.png");
  EXPECT_EQ(steps[1].line, 4);
  EXPECT_EQ(steps[2].kind, StepKind::Pixels);
  EXPECT_EQ(steps[3].kind, StepKind::Text);
  EXPECT_EQ(steps[4].kind, StepKind::Charset);
  EXPECT_EQ(steps[5].kind, StepKind::Dac);
  EXPECT_EQ(steps[5].file, "d.bin");
  EXPECT_EQ(steps[6].kind, StepKind::Close);

  // "key x#y" names no key: the # inside a word starts no comment.
  std::vector<Step> none;
  std::string error;
  EXPECT_FALSE(ParseScript("key x#y\n", none, error));
  EXPECT_TRUE(Parse("").empty());
  EXPECT_TRUE(Parse("# only\n   \n").empty());
}

TEST(ScriptTest, LineEndsAndAByteOrderMarkAsEditorsWriteThem) {
  const char* const scripts[] = {
      "key a\nwait 1\n\nkey b",            // LF
      "key a\r\nwait 1\r\n\r\nkey b\r\n",  // CR LF
      "key a\rwait 1\r\rkey b\r",          // CR alone
      "\xEF\xBB\xBFkey a\nwait 1\n\nkey b\n",
  };
  for (const char* text : scripts) {
    const std::vector<Step> steps = Parse(text);
    ASSERT_EQ(steps.size(), 3u) << text;
    EXPECT_EQ(steps[0].key, "a");
    EXPECT_EQ(steps[1].kind, StepKind::Wait);
    EXPECT_EQ(steps[2].key, "b");
    EXPECT_EQ(steps[2].line, 4) << text;
  }
}

// Coordinates are taken up to 100000 either way, and no further.
TEST(ScriptTest, CoordinatesAtTheirLimits) {
  std::vector<Step> steps;
  std::string error;
  ASSERT_TRUE(ParseScript("move -100000 100000\nclick 100000 -100000\n", steps, error)) << error;
  // The click adds three steps to the one move, so steps[1] is the move of the click.
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].x, -100000);
  EXPECT_EQ(steps[0].y, 100000);
  EXPECT_EQ(steps[1].x, 100000);
  EXPECT_EQ(steps[1].y, -100000);
}

TEST(ScriptTest, ALineItCannotReadNamesItsNumber) {
  // The euro sign has no code in code page 437, so neither "key" nor "type" can give it. The
  // smallest int is a case of its own because its absolute value does not fit an int.
  const char* const bad[] = {
      // clang-format off
      "kex a",        "key",         "key Foo",       "key code 256", "key code x", "key ext -1",
      "key €",        "key #",       "type",          "type a€b",     "move 1",     "move a b",
      "move 1 2 3",   "press up",    "release 1",     "click left 1", "click 1 2 3", "wait",
      "wait -1",      "wait x",      "wait nan",      "snap",         "text   ",    "dac # file",
      "key \xff",    "close now",
      // Numbers out of range, the smallest int and beyond it among them.
      "move -2147483648 0", "move 0 -2147483648", "move 2147483648 0", "move -100001 0",
      "click 100001 5",     "move 99999999999999999999 0", "key code -2147483648",
      // clang-format on
  };
  for (const char* line : bad) {
    std::vector<Step> steps;
    std::string error;
    EXPECT_FALSE(ParseScript(std::string("key a\n\n# note\n") + line + "\nkey b\n", steps, error)) << line;
    EXPECT_EQ(error.rfind("Zeile 4: ", 0), 0u) << line << " -> " << error;
    EXPECT_TRUE(steps.empty()) << line;
  }
}

}  // namespace
