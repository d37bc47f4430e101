// Every font of the kit, into every type the converter writes and back.
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <bit>
#include <memory>

#include "convert/console_equivalents.h"

#include "convert/convert.h"
#include "tests/convert/test_files.h"

namespace convert {
namespace {

using namespace convert_test;

struct Intermediate {
  std::string extension;
  ConvertOptions options;
  bool keepsSpacing, keepsSpaceWidth;  // header values the type holds itself
  int onlyHeight = 0;                  // a type of one height only (.hex: 16 rows)
  std::optional<Format> named = {};    // a type chosen by name, not by its extension
};

std::vector<Intermediate> Intermediates() {
  ConvertOptions psf1, cp437, strikes;
  psf1.psf1 = true;
  cp437.bdfEncoding = BdfEncoding::Cp437;
  strikes.strikes = {1, 2, 3};
  return {{"fnt", {}, false, false}, {"gl1", {}, true, false}, {"gl2", {}, true, true}, {"psf", {}, false, false}, {"psfu", psf1, false, false}, {"bdf", {}, true, true}, {"bdf", cp437, true, true}, {"png", {}, true, true}, {"psf.gz", {}, false, false}, {"bdf.gz", {}, true, true},
          {"otb", {}, true, true}, {"otb", strikes, true, true}, {"ttf", {}, true, true}, {"ttf", strikes, true, true}, {"otf", {}, true, true}, {"woff", {}, true, true}, {"woff2", {}, true, true}, {"hex", {}, false, false, 16}, {"fnt", {}, true, true, 0, Format::BmFont}};
}

std::vector<fs::path> KitFonts() {
  std::vector<fs::path> fonts;
  for (const auto& entry : fs::directory_iterator(kKitFonts)) {
    const auto format = FormatOf(entry.path());
    // Files without a format are dropped here, so the round trip test may dereference FormatOf for
    // each path it gets.
    if (format == Format::Fnt || format == Format::Gl1 || format == Format::Gl2) fonts.push_back(entry.path());
  }
  // Directory order is unspecified; sorting makes the order of runs and failure messages
  // repeatable.
  std::sort(fonts.begin(), fonts.end());
  return fonts;
}

// The widest ink of a fixed-width glyph table (bit 7 leftmost), at least 1.
int WidestInk(const std::string& rows) {
  int widest = 1;
  for (char row : rows) {
    // The lowest set bit is the rightmost pixel: 0x50 has four trailing zeros, so its ink reaches
    // 8 - 4 = 4 columns. countr_zero takes unsigned types only, hence the cast.
    if (row != 0) widest = std::max(widest, 8 - std::countr_zero(static_cast<unsigned char>(row)));
  }
  return widest;
}

TEST(KitRoundTripTest, EveryFontThroughEveryTypeAndBack) {
  const fs::path dir = TempDir("roundtrip");
  const std::vector<fs::path> fonts = KitFonts();
  ASSERT_GE(fonts.size(), 6u) << "the kit's fonts are missing in " << kKitFonts;
  for (const fs::path& font : fonts) {
    const std::string original = ReadFile(font);
    const Format format = *FormatOf(font);
    const bool headered = format != Format::Fnt;
    const int width = format == Format::Gl1 ? static_cast<unsigned char>(original[1]) : 8;
    const int height = format == Format::Fnt ? int(original.size() / kGlyphs) : static_cast<unsigned char>(original[0]);
    for (const Intermediate& via : Intermediates()) {
      if (via.onlyHeight != 0 && via.onlyHeight != height) continue;
      ConvertOptions forth = via.options, back;  // what the intermediate type cannot hold comes back as options
      forth.to = via.named;
      back.from = via.named;
      if (headered && !via.keepsSpacing) back.spacing = static_cast<unsigned char>(original[2]);
      if (headered && !via.keepsSpaceWidth) back.spaceWidth = static_cast<unsigned char>(original[1]);
      const std::string what = font.filename().string() + " via " + (via.named ? "bmfont" : via.extension) + (via.options.psf1 ? " (PSF 1)" : "") +
                               (via.options.bdfEncoding == BdfEncoding::Cp437 ? " (CP437)" : "") +
                               (via.options.strikes.size() > 1 ? " (strikes 1,2,3)" : "");
      const fs::path middle = dir / ("middle." + via.extension);
      const fs::path result = dir / ("result" + font.extension().string());
      try {
        EXPECT_TRUE(ConvertFile(font, middle, forth).empty()) << what;
        EXPECT_TRUE(ConvertFile(middle, result, back).empty()) << what;
      } catch (const ConvertError& error) {
        ADD_FAILURE() << what << ": " << error.what();
        continue;
      }
      const std::string bytes = ReadFile(result);
      // Only the width of a narrow GL1 font is lost: 8-pixel types keep 8,
      // GL2 keeps the ink, so the font comes back as wide as its widest glyph.
      const bool widthLost = format == Format::Gl1 && width < 8 &&
                             ((via.extension == "fnt" && !via.named) || via.options.psf1 || via.extension == "gl2" || via.extension == "hex");
      if (!widthLost) {
        EXPECT_TRUE(bytes == original) << what << ": not byte for byte";
        continue;
      }
      ASSERT_EQ(bytes.size(), original.size()) << what;
      EXPECT_EQ(bytes.substr(3), original.substr(3)) << what << ": glyphs differ";
      EXPECT_EQ(bytes[0], original[0]) << what;
      EXPECT_EQ(bytes[2], original[2]) << what;
      EXPECT_EQ(static_cast<unsigned char>(bytes[1]), via.extension == "gl2" ? WidestInk(original.substr(3)) : 8) << what;
    }
  }
}

}  // namespace
}  // namespace convert

namespace convert {
namespace {

// Every kit font as an OpenType bitmap font, read back by FreeType: one
// strike of the font's height, every character on its glyph, every glyph
// the same pixels on the same baseline, advancing as the kit's renderer does.
TEST(KitRoundTripTest, OpenTypeBitmapFontsDrawTheSamePixelsThroughFreeType) {
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  std::unique_ptr<FT_LibraryRec_, FT_Error (*)(FT_Library)> libraryOwner(library, FT_Done_FreeType);
  for (const fs::path& font : KitFonts()) {
    const std::string what = font.filename().string();
    std::vector<std::string> notices;
    const GlyphSet set = FitToKit(ReadFont(*FormatOf(font), ReadFile(font), what), FitRules{}, notices);
    const std::string otb = WriteFont(Format::Otb, set, {}, "Test");
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(otb.data()), FT_Long(otb.size()), 0, &face), 0)
        << what;
    std::unique_ptr<FT_FaceRec_, FT_Error (*)(FT_Face)> faceOwner(face, FT_Done_Face);
    EXPECT_FALSE(FT_IS_SCALABLE(face)) << what;
    EXPECT_EQ(bool(FT_IS_FIXED_WIDTH(face)), !set.variable) << what;
    ASSERT_EQ(face->num_fixed_sizes, 1) << what;
    EXPECT_EQ(face->available_sizes[0].height, set.height) << what;
    ASSERT_EQ(FT_Select_Size(face, 0), 0) << what;
    ASSERT_EQ(FT_Select_Charmap(face, FT_ENCODING_UNICODE), 0) << what;
    const int ascent = Ascent(set);
    for (int code = 0; code < kGlyphs; ++code) {
      const FT_UInt index = FT_Get_Char_Index(face, KitCodePoint(code));
      ASSERT_EQ(index, FT_UInt(code + 1)) << what << " code " << code;
      for (char32_t cp : ConsoleEquivalents(code)) EXPECT_EQ(FT_Get_Char_Index(face, cp), index) << what << " code " << code;
      ASSERT_EQ(FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0) << what << " code " << code;
      const FT_GlyphSlot slot = face->glyph;
      const int ink = InkWidth(set, code);
      const int advance = !set.variable ? set.width + set.spacing : ink > 0 ? ink + set.spacing
                                                              : std::max(0, set.spaceWidth - set.spacing);
      EXPECT_EQ(slot->advance.x >> 6, advance) << what << " code " << code;
      ASSERT_EQ(slot->bitmap.pixel_mode, FT_PIXEL_MODE_MONO) << what;
      for (int y = 0; y < set.height; ++y) {
        for (int x = 0; x < set.width; ++x) {
          const bool expected = (set.Row(code, y) >> (7 - x)) & 1;
          const int bx = x - slot->bitmap_left, by = y - (ascent - slot->bitmap_top);
          const bool inside = bx >= 0 && by >= 0 && bx < int(slot->bitmap.width) && by < int(slot->bitmap.rows);
          const bool drawn = inside && ((slot->bitmap.buffer[by * slot->bitmap.pitch + bx / 8] >> (7 - bx % 8)) & 1);
          EXPECT_EQ(drawn, expected) << what << " code " << code << " at " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace convert

namespace convert {
namespace {

// Glyphs whose ink leaves the cell's left columns blank in every glyph keep
// their place through an OpenType bitmap font and a TrueType font of the
// kit: their cell starts at the origin (and a character-cell font's reaches
// the advance), not at the first ink.
TEST(KitRoundTripTest, BlankLeftColumnsSurviveOpenTypeFonts) {
  for (const Format format : {Format::Otb, Format::Outline}) {
    for (const bool variable : {false, true}) {
      SCOPED_TRACE(std::string(format == Format::Otb ? "OTB, " : "TTF, ") + (variable ? "proportional" : "character cell"));
      GlyphSet set;
      set.height = 10;
      set.width = 5;
      set.variable = variable;
      set.rows.assign(256 * 10, 0);
      for (int code = 33; code < 127; ++code) set.Row(code, code % 10) = code % 2 ? 0x20 : 0x30;  // columns 2 and 3 only
      const std::string font = WriteFont(format, set, {}, "Test");
      FitRules rules;
      rules.ownPlacement = variable;
      std::vector<std::string> notices;
      const GlyphSet back = FitToKit(ReadFont(format, font, "»t«", 10), rules, notices);
      EXPECT_EQ(back.height, 10);
      EXPECT_EQ(back.rows, set.rows);
      if (!variable) {
        EXPECT_EQ(back.width, 5);
      }
    }
  }
}

}  // namespace
}  // namespace convert
