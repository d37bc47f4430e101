#include "convert/font_model.h"

#include <gtest/gtest.h>

namespace convert {
namespace {

FitRules Rules(bool cropInk) {
  FitRules rules;
  rules.cropInk = cropInk;
  return rules;
}

// A font of `count` blank glyphs at positions 0.. of width x height.
SourceFont BlankFont(int width, int height, int count = kGlyphs) {
  SourceFont font;
  font.width = width;
  font.height = height;
  font.glyphs.resize(count);
  for (int g = 0; g < count; ++g) {
    font.glyphs[g].code = g;
    font.glyphs[g].pixels.assign(size_t(width) * height, 0);
  }
  return font;
}

void Ink(SourceFont& font, int glyph, int x, int y) { font.glyphs[glyph].pixels[size_t(y) * font.width + x] = 1; }

TEST(InkWidthTest, RightmostColumnOfAllRows) {
  struct Case {
    std::vector<uint8_t> rows;
    int width;
  };
  const Case cases[] = {
      {{0x00, 0x00}, 0},
      {{0x80, 0x00}, 1},
      {{0x88, 0x00}, 5},  // columns 0 and 4 (bits 0 and 4 in a GL2 file)
      {{0x40, 0x08}, 5},  // rows count together
      {{0x01, 0x00}, 8},
      {{0xff, 0xff}, 8},
  };
  for (const Case& c : cases) {
    GlyphSet set;
    set.height = 2;
    set.width = 8;
    set.rows.assign(size_t(kGlyphs) * 2, 0);
    set.Row(65, 0) = c.rows[0];
    set.Row(65, 1) = c.rows[1];
    EXPECT_EQ(InkWidth(set, 65), c.width) << int(c.rows[0]) << " " << int(c.rows[1]);
    EXPECT_EQ(InkWidth(set, 66), 0);
    EXPECT_EQ(MaxInkWidth(set), std::max(1, c.width));
  }
}

TEST(FitToKitTest, PositionalFontKeepsEveryPixelAndGivesDefaults) {
  SourceFont font = BlankFont(6, 3);
  Ink(font, 65, 0, 0);
  Ink(font, 65, 5, 2);
  std::vector<std::string> notices;
  const GlyphSet set = FitToKit(font, Rules(false), notices);
  EXPECT_EQ(set.width, 6);
  EXPECT_EQ(set.height, 3);
  EXPECT_EQ(set.spacing, 1);
  EXPECT_EQ(set.spaceWidth, 6);
  EXPECT_EQ(set.Row(65, 0), 0x80);
  EXPECT_EQ(set.Row(65, 1), 0x00);
  EXPECT_EQ(set.Row(65, 2), 0x04);
  EXPECT_TRUE(notices.empty());
}

TEST(FitToKitTest, WideCellsAreNarrowedWithoutLossWhenTheInkFits) {
  SourceFont font = BlankFont(10, 2);
  Ink(font, 1, 1, 0);  // ink in columns 1..8 only
  Ink(font, 2, 8, 1);
  std::vector<std::string> notices;
  const GlyphSet set = FitToKit(font, Rules(false), notices);
  EXPECT_EQ(set.width, 8);
  EXPECT_EQ(set.Row(1, 0), 0x80);
  EXPECT_EQ(set.Row(2, 1), 0x01);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("ohne Verlust"), std::string::npos) << notices[0];
}

TEST(FitToKitTest, LossyStepsAreRefusedUnlessCropped) {
  struct Case {
    const char* what;
    SourceFont font;
    const char* reason;
  };
  SourceFont wide = BlankFont(12, 1);
  for (int x : {0, 4, 5, 6, 7, 8, 9, 10, 11}) Ink(wide, 3, x, 0);  // most ink on the right
  SourceFont tall = BlankFont(1, 40);
  for (int y : {0, 39}) Ink(tall, 3, 0, y);
  const Case cases[] = {
      {"wide", wide, "12 Pixel breit (höchstens 8); 1 Pixel fallen weg, in 1 Glyphe: »♥« (3)"},
      {"tall", tall, "40 Pixel hoch (höchstens 32); 1 Pixel fallen weg, in 1 Glyphe: »♥« (3)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> notices;
    try {
      FitToKit(c.font, Rules(false), notices);
      ADD_FAILURE() << c.what << ": not refused";
    } catch (const ConvertError& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find("--crop"), std::string::npos) << error.what();
    }
    notices.clear();
    EXPECT_NO_THROW(FitToKit(c.font, Rules(true), notices)) << c.what;
    ASSERT_FALSE(notices.empty()) << c.what;
    EXPECT_EQ(notices[0].rfind("Beschnitten: ", 0), 0u) << notices[0];
  }
  // The crop keeps the window with the most ink: columns 4..11 of the wide font.
  std::vector<std::string> notices;
  const GlyphSet cropped = FitToKit(wide, Rules(true), notices);
  EXPECT_EQ(cropped.Row(3, 0), 0xff);
  EXPECT_NE(notices[0].find("1 Pixel fallen weg"), std::string::npos) << notices[0];
}

TEST(FitToKitTest, GlyphsOutsideTheCodesAreLeftOutWithANotice) {
  SourceFont many = BlankFont(1, 1, 300);
  Ink(many, 299, 0, 0);
  Ink(many, 298, 0, 0);
  std::vector<std::string> notices;
  EXPECT_NO_THROW(FitToKit(many, Rules(false), notices));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], "Hinweis: 2 Glyphen mit Pixeln haben keinen Code von 0 bis 255 und bleiben draußen.");
  // Blank glyphs past code 255 lose nothing.
  notices.clear();
  EXPECT_NO_THROW(FitToKit(BlankFont(1, 1, 512), Rules(false), notices));
  EXPECT_TRUE(notices.empty());
}

TEST(FitToKitTest, TheKitsFilesHoldAtMost31Rows) {
  FitRules kitFile = Rules(false);
  kitFile.maxHeight = kMaxKitFileHeight;
  SourceFont font = BlankFont(8, 32);
  Ink(font, 65, 0, 0);
  std::vector<std::string> notices;
  // A blank last row goes without a question; ink in it is refused.
  EXPECT_EQ(FitToKit(font, kitFile, notices).height, 31);
  Ink(font, 65, 0, 31);
  try {
    FitToKit(font, kitFile, notices);
    ADD_FAILURE() << "not refused";
  } catch (const ConvertError& error) {
    EXPECT_NE(std::string(error.what()).find("32 Pixel hoch (höchstens 31, mehr liest das Kit nicht)"), std::string::npos)
        << error.what();
  }
  EXPECT_EQ(FitToKit(font, Rules(false), notices).height, 32);  // a PSF target holds 32
}

// A wide variable-width font: each glyph of a GL2 target is placed by its
// own ink, so a glyph whose ink spans 8 columns loses nothing.
TEST(FitToKitTest, VariableTargetsPlaceEachGlyphByItsInk) {
  SourceFont font = BlankFont(12, 1, 0);
  font.originColumn = 2;
  font.glyphs.resize(2);
  font.glyphs[0].code = 'O';
  font.glyphs[0].pixels.assign(12, 0);
  for (int x = 2; x < 10; ++x) font.glyphs[0].pixels[x] = 1;  // 8 columns from the pen position
  font.glyphs[1].code = 'i';
  font.glyphs[1].pixels.assign(12, 0);
  font.glyphs[1].pixels[3] = 1;  // one column right of the pen position
  FitRules variable = Rules(false);
  variable.ownPlacement = true;
  std::vector<std::string> notices;
  const GlyphSet set = FitToKit(font, variable, notices);
  EXPECT_EQ(set.Row('O', 0), 0xff);
  EXPECT_EQ(set.Row('i', 0), 0x40);  // its left bearing kept
  // A glyph of 9 columns loses one, and is named.
  font.glyphs[0].pixels[10] = 1;
  try {
    FitToKit(font, variable, notices);
    ADD_FAILURE() << "not refused";
  } catch (const ConvertError& error) {
    EXPECT_NE(std::string(error.what()).find("1 Pixel fallen weg, in 1 Glyphe: »O« (79)"), std::string::npos) << error.what();
  }
  // One common window for a fixed-width target cuts both.
  EXPECT_THROW(FitToKit(font, Rules(false), notices), ConvertError);
}

TEST(FitToKitTest, UnicodeFontsAreReadThroughCodePage437) {
  SourceFont font = BlankFont(1, 1, 5);
  font.unicodeMapped = true;
  font.glyphs[0].unicode = {U'\u03B2'};        // beta, a look-alike of sharp s (code 225)
  font.glyphs[1].unicode = {U'A', U'\u0391'};  // Latin and Greek capital A
  font.glyphs[2].unicode = {U'\u03A9'};        // omega, code 234
  font.glyphs[3].unicode = {U'\0'};
  font.glyphs[4].unicode = {U'\u00DF'};  // sharp s itself wins over the look-alike
  for (int g = 0; g < 5; ++g) Ink(font, g, 0, 0);
  std::vector<std::string> notices;
  const GlyphSet set = FitToKit(font, Rules(false), notices);  // the beta glyph has no code left
  int inked = 0;
  for (int code = 0; code < kGlyphs; ++code) inked += set.Row(code, 0) != 0;
  EXPECT_EQ(inked, 4);
  for (int code : {0, 65, 225, 234}) EXPECT_EQ(set.Row(code, 0), 0x80) << code;
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_NE(notices[1].find("252 Codes haben keine Glyphe"), std::string::npos) << notices[1];
  EXPECT_NE(notices[1].find("und 240 weitere"), std::string::npos) << notices[1];

  SourceFont lookAlike = BlankFont(1, 1, 1);
  lookAlike.unicodeMapped = true;
  lookAlike.glyphs[0].unicode = {U'\u03B2'};
  Ink(lookAlike, 0, 0, 0);
  EXPECT_EQ(FitToKit(lookAlike, Rules(false), notices).Row(225, 0), 0x80);
}

TEST(FitToKitTest, EmptyCellsAreRefused) {
  std::vector<std::string> notices;
  EXPECT_THROW(FitToKit(BlankFont(0, 8), Rules(true), notices), ConvertError);
  EXPECT_THROW(FitToKit(BlankFont(8, 0), Rules(true), notices), ConvertError);
}

}  // namespace
}  // namespace convert
