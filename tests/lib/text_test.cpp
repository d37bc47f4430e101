#include "lib/text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/lib/draw_fixture.h"

namespace {

using TextTest = DrawTest;
using Renderer = void (*)(int, int, int, const std::string&, const std::string&);

// The x columns written in screen row y.
std::set<int> ColumnsIn(int y) {
  std::set<int> columns;
  for (int x = 0; x < 320; ++x) {
    if (machine::SegmentA000()[320 * y + x] != DrawTest::kBackground) columns.insert(x);
  }
  return columns;
}

std::set<int> Range(int from, int to) {
  std::set<int> s;
  for (int x = from; x <= to; ++x) s.insert(x);
  return s;
}

TEST_F(TextTest, FixedWidthCellsAreWidthPlusSpacingApart) {
  std::string font = BlankRecord(16, 8, 1);
  FillGlyph(font, 'A', 0xFF);
  FillGlyph(font, 'B', 0xFF);
  DrawText(10, 20, 5, "AB", font);
  std::set<int> expected = Range(10, 17);
  expected.merge(Range(19, 26));
  for (int y = 20; y < 36; ++y) EXPECT_EQ(ColumnsIn(y), expected) << y;
  EXPECT_TRUE(ColumnsIn(19).empty());
  EXPECT_TRUE(ColumnsIn(36).empty());
}

TEST_F(TextTest, FixedWidthDrawsOnlyTheWidthLeftmostBits) {
  struct Case {
    int width, spacing;
    std::set<int> columns;
  };
  const Case cases[] = {
      {5, 0, Range(0, 9)},  // bits 7..3, cells 5 apart
      {8, 1, [] { auto s = Range(0, 7); s.merge(Range(9, 16)); return s; }()},
      {3, 2, {0, 1, 2, 5, 6, 7}},
      {0, 3, {}},         // width 0: no pixels
      {12, 0, [] { auto s = Range(0, 7); s.merge(Range(12, 19)); return s; }()},  // no columns past 8
  };
  for (const Case& c : cases) {
    SetUp();
    std::string font = BlankRecord(8, c.width, c.spacing);
    FillGlyph(font, 'X', 0xFF);
    DrawText(0, 0, 5, "XX", font);
    for (int y = 0; y < 8; ++y) EXPECT_EQ(ColumnsIn(y), c.columns) << "width " << c.width << " row " << y;
  }
  // The bit order: bit 7 is the leftmost pixel.
  SetUp();
  std::string font = BlankRecord(8, 8, 0);
  FillGlyph(font, 'X', 0x81);
  DrawText(40, 0, 5, "X", font);
  EXPECT_EQ(ColumnsIn(0), (std::set<int>{40, 47}));
}

TEST_F(TextTest, PropPenAdvancesByInkWidthAndSpaceWidth) {
  // A glyph I with ink in bit 0, then a blank glyph, then I again.
  struct Case {
    int spaceWidth, spacing, secondI;
  };
  const Case cases[] = {
      {3, 1, 24},  // pen x+2 after I, the space moves it to x+4: 3 blank columns
      {5, 0, 26},
      {1, 4, 22},  // spacing above the space width: the space moves the pen 3 to the left
      {0, 0, 21},
  };
  for (const Case& c : cases) {
    SetUp();
    std::string font = BlankRecord(8, c.spaceWidth, c.spacing);
    FillGlyph(font, 'I', 0x01);
    DrawTextProp(20, 0, 5, "I I", font);
    EXPECT_EQ(ColumnsIn(0), (std::set<int>{20, c.secondI})) << c.spaceWidth << "/" << c.spacing;
  }
}

TEST_F(TextTest, PropInkWidthIsTheHighestBitOfAnyRow) {
  struct Case {
    uint8_t top, bottom;
    int inkWidth;
  };
  const Case cases[] = {{0x80, 0x00, 8}, {0x40, 0x7F, 7}, {0x01, 0x10, 5}, {0x03, 0x00, 2}, {0x00, 0x01, 1}};
  for (const Case& c : cases) {
    SetUp();
    std::string font = BlankRecord(4, 3, 1);
    font[3 + 'G' * 4] = static_cast<char>(c.top);
    font[3 + 'G' * 4 + 3] = static_cast<char>(c.bottom);
    FillGlyph(font, 'I', 0x01);
    DrawTextProp(0, 0, 5, "GI", font);
    EXPECT_EQ(ColumnsIn(1), std::set<int>{c.inkWidth + 1}) << int(c.top) << "/" << int(c.bottom);
  }
  // The bit order: bit 0 is the leftmost pixel.
  SetUp();
  std::string font = BlankRecord(4, 3, 1);
  FillGlyph(font, 'G', 0x81);
  DrawTextProp(40, 0, 5, "G", font);
  EXPECT_EQ(ColumnsIn(0), (std::set<int>{40, 47}));
}

TEST_F(TextTest, RecordsShorterThan771BytesAreNotDrawn) {
  const Renderer renderers[] = {DrawText, DrawTextProp};
  for (Renderer draw : renderers) {
    std::string font = BlankRecord(3, 8, 1);  // 771 bytes
    FillGlyph(font, 'A', 0xFF);
    SetUp();
    draw(0, 0, 5, "A", font);
    EXPECT_FALSE(Written().empty());
    font.pop_back();
    SetUp();
    draw(0, 0, 5, "A", font);
    EXPECT_TRUE(Written().empty());
    SetUp();
    draw(0, 0, 5, "A", "");
    EXPECT_TRUE(Written().empty());
  }
}

TEST_F(TextTest, TopRowMustLieIn0To197) {
  struct Case {
    int y;
    bool drawn;
  };
  const Case cases[] = {{-1, false}, {0, true}, {197, true}, {198, false}, {-32768, false}};
  const Renderer renderers[] = {DrawText, DrawTextProp};
  for (Renderer draw : renderers) {
    for (const Case& c : cases) {
      SetUp();
      std::string font = BlankRecord(3, 8, 1);
      FillGlyph(font, 'A', 0x01);
      draw(100, c.y, 5, "A", font);
      EXPECT_EQ(!Written().empty(), c.drawn) << c.y;
      if (c.y == 197) {
        for (int y = 197; y < 200; ++y) EXPECT_EQ(ColumnsIn(y).size(), 1u);
      }
    }
  }
}

TEST_F(TextTest, UnsetPixelsKeepTheBackground) {
  std::string font = BlankRecord(8, 8, 1);
  for (int r = 0; r < 8; ++r) font[3 + 'A' * 8 + r] = static_cast<char>(0xAA >> (r % 2));
  DrawText(50, 50, 5, "AAA", font);
  const std::vector<int> first = Written();
  DrawText(50, 50, 6, "AAA", font);
  EXPECT_EQ(Written(), first);
  EXPECT_EQ(CountColour(6), static_cast<int>(first.size()));
  EXPECT_EQ(CountColour(5), 0);
}

TEST_F(TextTest, RowsWrapButStayInTheSegment) {
  std::string font = BlankRecord(8, 8, 0);
  FillGlyph(font, 'A', 0xFF);
  FillGlyph(font, 'B', 0x01);
  // Past the right edge: the glyph goes on at the start of the next row.
  DrawText(318, 10, 5, "A", font);
  EXPECT_EQ(ColumnsIn(10), (std::set<int>{318, 319}));
  EXPECT_EQ(ColumnsIn(11), (std::set<int>{0, 1, 2, 3, 4, 5, 318, 319}));
  EXPECT_EQ(ColumnsIn(18), Range(0, 5));

  // Left of the screen: the pixels land at the end of the row above.
  SetUp();
  DrawTextProp(-3, 10, 5, "B", font);
  EXPECT_EQ(ColumnsIn(9), (std::set<int>{317}));

  // Below row 199: row 204 + 253 is offset 65533, so columns 3..7 of the
  // glyph's last row wrap to offsets 0..4 at the top of the screen.
  SetUp();
  DrawText(253, 197, 5, "A", font);
  EXPECT_EQ(ColumnsIn(0), Range(0, 4));
  EXPECT_EQ(Byte(65535), 5);
  EXPECT_EQ(Byte(65532), kBackground);
}

}  // namespace
