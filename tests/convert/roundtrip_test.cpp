// Every font of the kit, into every type the converter writes and back.
#include <gtest/gtest.h>

#include <bit>

#include "convert/convert.h"
#include "tests/convert/test_files.h"

namespace convert {
namespace {

using namespace convert_test;

struct Intermediate {
  std::string extension;
  ConvertOptions options;
  bool keepsSpacing, keepsSpaceWidth;  // header values the type holds itself
};

std::vector<Intermediate> Intermediates() {
  ConvertOptions psf1, cp437;
  psf1.psf1 = true;
  cp437.bdfEncoding = BdfEncoding::Cp437;
  return {{"fnt", {}, false, false},   {"gl1", {}, true, false},     {"gl2", {}, true, true},
          {"psf", {}, false, false},   {"psfu", psf1, false, false}, {"bdf", {}, true, true},
          {"bdf", cp437, true, true},  {"png", {}, true, true},      {"psf.gz", {}, false, false},
          {"bdf.gz", {}, true, true}};
}

std::vector<fs::path> KitFonts() {
  std::vector<fs::path> fonts;
  for (const auto& entry : fs::directory_iterator(kKitFonts)) {
    const auto format = FormatOf(entry.path());
    if (format == Format::Fnt || format == Format::Gl1 || format == Format::Gl2) fonts.push_back(entry.path());
  }
  std::sort(fonts.begin(), fonts.end());
  return fonts;
}

// The widest ink of a fixed-width glyph table (bit 7 leftmost), at least 1.
int WidestInk(const std::string& rows) {
  int widest = 1;
  for (char row : rows) {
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
    for (const Intermediate& via : Intermediates()) {
      ConvertOptions back;  // what the intermediate type cannot hold comes back as options
      if (headered && !via.keepsSpacing) back.spacing = static_cast<unsigned char>(original[2]);
      if (headered && !via.keepsSpaceWidth) back.spaceWidth = static_cast<unsigned char>(original[1]);
      const std::string what = font.filename().string() + " via " + via.extension + (via.options.psf1 ? " (PSF 1)" : "") +
                               (via.options.bdfEncoding == BdfEncoding::Cp437 ? " (CP437)" : "");
      const fs::path middle = dir / ("middle." + via.extension);
      const fs::path result = dir / ("result" + font.extension().string());
      try {
        EXPECT_TRUE(ConvertFile(font, middle, via.options).empty()) << what;
        EXPECT_TRUE(ConvertFile(middle, result, back).empty()) << what;
      } catch (const ConvertError& error) {
        ADD_FAILURE() << what << ": " << error.what();
        continue;
      }
      const std::string bytes = ReadFile(result);
      // Only the width of a narrow GL1 font is lost: 8-pixel types keep 8,
      // GL2 keeps the ink, so the font comes back as wide as its widest glyph.
      const bool widthLost = format == Format::Gl1 && width < 8 &&
                             (via.extension == "fnt" || via.options.psf1 || via.extension == "gl2");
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
