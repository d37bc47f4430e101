/*
 * Pins down the code page 437 mapping in both directions, for single characters and for whole
 * strings. A single character without a code gives -1, while a string gets a question mark in its
 * place. Strings also leave control characters as they are on the way in.
 */
#include "base/cp437.h"

#include <gtest/gtest.h>

namespace {

using machine::Cp437;
using machine::Cp437ToUnicode;
using machine::UnicodeToCp437;
using machine::Utf8;

TEST(Cp437, EveryCodeRoundTripsThroughUnicode) {
  // Code 0 stays out because it reads as a space, whose own code is 32.
  for (int code = 1; code < 256; ++code)
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(uint8_t(code))), code) << code;
}

TEST(Cp437, SymbolsAndLetters) {
  struct Case {
    uint8_t code;
    char32_t unicode;
  } cases[] = {{0, U' '}, {1, U'☺'}, {16, U'►'}, {31, U'▼'}, {65, U'A'}, {127, U'⌂'}, {0x81, U'ü'}, {0x8E, U'Ä'}, {0xB1, U'▒'}, {0xC9, U'╔'}, {0xE1, U'ß'}, {0xFF, U'\u00A0'}};
  for (const auto& c : cases) EXPECT_EQ(Cp437ToUnicode(c.code), c.unicode) << int(c.code);
}

TEST(Cp437, StringsBothWays) {
  EXPECT_EQ(Cp437("Gewählte Datei: "), "Gew\x84hlte Datei: ");
  EXPECT_EQ(Cp437("┌─┐▒"), "\xDA\xC4\xBF\xB1");
  // Split because the hex escape would swallow the following c as another digit.
  EXPECT_EQ(Utf8("Dr\x81"
                 "cken \xB1"),
            "Drücken ▒");
  EXPECT_EQ(Cp437(Utf8("\x01\x1B\x7F\x9A\xE1")), "\x01\x1B\x7F\x9A\xE1");
  // Control characters stay themselves on the way in.
  EXPECT_EQ(Cp437("a\r\n\x1b"), "a\r\n\x1b");
}

TEST(Cp437, NoFormAndBrokenUtf8GiveQuestionMarks) {
  EXPECT_EQ(UnicodeToCp437(U'€'), -1);
  EXPECT_EQ(Cp437("5€"), "5?");
  EXPECT_EQ(Cp437("a\xC3"), "a?");  // cut sequence
  EXPECT_EQ(Cp437("\xC0\xAF"
                  "b"),
            "??b");                           // overlong form
  EXPECT_EQ(Cp437("\xF0\x9F\x98\x80"), "?");  // emoji: one character, one '?'
}

}  // namespace
