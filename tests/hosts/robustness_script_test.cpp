// The input script reader on scripts far longer than anyone writes and on
// bytes that are no text: every step is read, or the first line it cannot
// read is named; it never gives a step the host could not apply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "hosts/headless/script.h"
#include "machine/input.h"
#include "machine/pc.h"

namespace {

using machine::script::ParseScript;
using machine::script::Step;
using machine::script::StepKind;

TEST(RobustScript, FiftyThousandLinesAndALineOf100000Characters) {
  std::string text;
  for (int i = 0; i < 50000; ++i) text += i % 2 ? "key a\r\n" : "move 5 6\n";
  text += "type " + std::string(100000, 'x') + "\n";
  std::vector<Step> steps;
  std::string error;
  ASSERT_TRUE(ParseScript(text, steps, error)) << error;
  ASSERT_EQ(steps.size(), 50001u);
  EXPECT_EQ(steps[49999].line, 50000);
  EXPECT_EQ(steps.back().line, 50001);
  EXPECT_EQ(steps.back().kind, StepKind::Type);
  EXPECT_EQ(steps.back().key, std::string(100000, 'x'));  // one byte a key
  // Messages name the line shortened.
  EXPECT_EQ(steps.back().source, "type " + std::string(55, 'x') + "…");
  std::string umlauts;
  for (int i = 0; i < 100; ++i) umlauts += "\xC3\xA4";  // ä
  ASSERT_TRUE(ParseScript("type " + umlauts + "\n", steps, error)) << error;
  EXPECT_EQ(steps.back().source, "type " + umlauts.substr(0, 110) + "…");  // whole characters only

  // The host plays them to a program that reads keys and the mouse.
  machine::HeadlessSettings settings;
  settings.report = [](const std::string&) {};
  auto host = machine::MakeHeadlessHostFromText(text, settings, error);
  ASSERT_NE(host, nullptr) << error;
  int keys = 0;
  const int exitCode = machine::RunProgram(*host, machine::PcConfig{}, [&keys] {
    for (;;) {
      int buttons = 0, x = 0, y = 0;
      machine::MouseGetStatus(buttons, x, y);
      if (!machine::KeyPoll().empty()) ++keys;
    }
    return 0;
  });
  EXPECT_EQ(exitCode, 3);  // switched off once the script is used up
  EXPECT_EQ(keys, 25000 + 100000);
}

TEST(RobustScript, BytesThatAreNoTextNameTheirLine) {
  const std::vector<std::string> bad = {
      std::string("key a\ntype \xC3\n"),          // a UTF-8 sequence cut short
      std::string("key a\ntype \xED\xA0\x80\n"),  // a UTF-16 surrogate
      std::string("key a\nkey\tcode\t999\n"),
      std::string("key a\n\x01\x02\x03\n"),
      std::string("key a\nsnap\0x\n", 12),
  };
  for (const std::string& text : bad) {
    std::vector<Step> steps;
    std::string error;
    EXPECT_FALSE(ParseScript(text, steps, error)) << text;
    EXPECT_EQ(error.rfind("Zeile 2: ", 0), 0u) << error;
    EXPECT_TRUE(steps.empty());
  }
  // A NUL byte inside a text is the key of code 0, as "key code 0" is.
  std::vector<Step> steps;
  std::string error;
  ASSERT_TRUE(ParseScript(std::string("type a\0b\n", 9), steps, error)) << error;
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].key, std::string("a\0b", 3));
}

// A line that is no text is named so that a terminal shows it: bytes that
// are no text as \xNN; a script saved as UTF-16 is told as such.
TEST(RobustScript, WhatIsNoTextIsShownReadably) {
  const struct {
    std::string text, error;
  } cases[] = {
      {"key a\n\x01\x02\x03\n", "Zeile 2: unbekannter Befehl \"\\x01\\x02\\x03\""},
      {"k\xE4y a\n", "Zeile 1: unbekannter Befehl \"k\\xe4y\""},  // Latin-1, not UTF-8
      {std::string("\xFF\xFEk\0e\0y\0 \0a\0\n\0", 14), "Zeile 1: das Skript ist in UTF-16 gespeichert; es muss UTF-8 sein"},
      {std::string("\xFE\xFF\0k\0e\0y", 8), "Zeile 1: das Skript ist in UTF-16 gespeichert; es muss UTF-8 sein"},
  };
  for (const auto& c : cases) {
    std::vector<Step> steps;
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, steps, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
