// Outside text as messages show it: no byte a terminal would take for a
// command, no line longer than a message should be.
#include "base/outside_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OutsideText, ControlCharactersAndBrokenUtf8BecomeVisible) {
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"KRAX16.FNT", "KRAX16.FNT"},
      {"Größe ß ä €", "Größe ß ä €"},
      {"\x1b]0;x\x07\x1b[2J.psf", "\\x1b]0;x\\x07\\x1b[2J.psf"},
      {"a\rb\nc\td", "a\\x0db\\x0ac\\x09d"},
      {std::string("nul\0", 4), "nul\\x00"},
      {"del\x7f", "del\\x7f"},
      {"csi\xc2\x9b" "2J", "csi\\x9b2J"},        // a C1 control as UTF-8
      {"k\xe4se", "k\\xe4se"},                   // Latin-1, no UTF-8
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},       // a surrogate
      {"cut\xe2\x82", "cut\\xe2\\x82"},          // a sequence cut short
  };
  for (const Case& c : cases) EXPECT_EQ(outside::Shown(c.text), c.shown) << c.text;
  EXPECT_EQ(outside::Quoted("a\x1b"), "»a\\x1b«");
}

TEST(OutsideText, LongTextIsCutAfterSixtyCharacters) {
  EXPECT_EQ(outside::Shown(std::string(60, 'x')), std::string(60, 'x'));
  EXPECT_EQ(outside::Shown(std::string(200000, 'x')), std::string(60, 'x') + "…");
  std::string umlauts;
  for (int i = 0; i < 100; ++i) umlauts += "ä";
  EXPECT_EQ(outside::Shown(umlauts), umlauts.substr(0, 120) + "…");  // whole characters
  // An escape counts its four characters: the cut never splits one.
  EXPECT_EQ(outside::Shown(std::string(100, '\x1b')), [] {
    std::string shown;
    for (int i = 0; i < 15; ++i) shown += "\\x1b";
    return shown + "…";
  }());
}

}  // namespace
