// The console font layout and Unicode map that a Linux virtual console gets.
#include "hosts/terminal/terminal_console.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(TerminalConsole, GlyphsArePaddedTo32Rows) {
  std::vector<uint8_t> charGen(256 * 14);
  // The values run from 1 to 251 and are never 0, so a zero byte in the result can only be
  // padding. Glyph 65 starts at source byte 910, which holds 910 % 251 + 1 = 158, and has to
  // arrive at byte 65 * 32 = 2080.
  for (size_t i = 0; i < charGen.size(); ++i) charGen[i] = uint8_t(i % 251 + 1);
  std::vector<uint8_t> data = machine::terminal::ConsoleGlyphs(charGen, 14);
  ASSERT_EQ(data.size(), 256u * 32);
  for (int glyph : {0, 65, 255}) {
    for (int row = 0; row < 14; ++row)
      EXPECT_EQ(data[size_t(glyph) * 32 + row], charGen[size_t(glyph) * 14 + row]) << glyph << "/" << row;
    for (int row = 14; row < 32; ++row) EXPECT_EQ(data[size_t(glyph) * 32 + row], 0) << glyph << "/" << row;
  }
  // A character generator shorter than it should be leaves the rest empty.
  std::vector<uint8_t> tooShort(100, 0xFF);
  // At 16 rows a glyph, 100 bytes fill glyphs 0 to 5 (96 bytes) and rows 0 to 3 of glyph 6. Row 3
  // is therefore the last one copied, and glyph 7 stays blank.
  std::vector<uint8_t> padded = machine::terminal::ConsoleGlyphs(tooShort, 16);
  EXPECT_EQ(padded[6 * 32 + 3], 0xFF);
  EXPECT_EQ(padded[7 * 32], 0);
}

TEST(TerminalConsole, UnicodeMapFindsEveryCp437Glyph) {
  auto map = machine::terminal::Cp437UnicodeMap();
  EXPECT_EQ(map.size(), 255u);
  const auto has = [&](char32_t cp, uint8_t pos) {
    return std::find(map.begin(), map.end(), std::make_pair(cp, pos)) != map.end();
  };
  EXPECT_TRUE(has(U'A', 65));
  EXPECT_TRUE(has(U'ä', 132));
  EXPECT_TRUE(has(U'═', 205));
  EXPECT_TRUE(has(U'☺', 1));
  EXPECT_TRUE(has(U' ', 32));
}

}  // namespace
