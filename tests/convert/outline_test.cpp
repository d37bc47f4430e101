// Outlines traced from the pixels, and every kit font as TrueType and WOFF2
// drawn by FreeType: outline-only and from the embedded strike, each glyph
// exactly its pixels on the baseline.
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <memory>

#include "convert/convert.h"
#include "convert/outline_trace.h"
#include "convert/sfnt_tables.h"
#include "tests/convert/test_files.h"

namespace convert {
namespace {

using namespace convert_test;

// Twice the signed area: positive counter-clockwise (y up).
long Area(const Contour& contour) {
  // The sum of the cross products of neighbouring points, the last joined to the first. One pixel
  // clockwise, (0,0) (0,1) (1,1) (1,0), gives 0 - 1 - 1 + 0 = -2.
  long sum = 0;
  for (size_t i = 0; i < contour.size(); ++i) {
    const GridPoint& a = contour[i];
    const GridPoint& b = contour[(i + 1) % contour.size()];
    sum += long(a.x) * b.y - long(b.x) * a.y;
  }
  return sum;
}

// Checks the tracer by the area and number of points of its contours, not by their order or
// starting point, which are left open.
TEST(OutlineTraceTest, ContoursFollowThePixelEdges) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;  // '#' ink
    std::vector<long> areas;        // per contour, twice the signed area: outer negative (clockwise)
    size_t points;
  };
  // A row's areas add up to minus twice its ink pixels, as holes count against their outer
  // contour: the ring has 8 pixels, -18 + 2 = -16. Pixels that touch at a corner alone stay
  // separate contours.
  const Case cases[] = {
      {"one pixel", {"#"}, {-2}, 4},
      {"a run is one edge", {"###"}, {-6}, 4},
      {"an L", {"#.", "##"}, {-6}, 6},
      {"a ring and its hole", {"###", "#.#", "###"}, {-18, 2}, 8},
      {"pixels touching at a corner", {"#.", ".#"}, {-2, -2}, 8},
      {"a checkerboard", {"#.#", ".#.", "#.#"}, {-2, -2, -2, -2, -2}, 20},
      {"a ring and its hole, not square", {"###.", "#.#.", "####"}, {-20, 2}, 10},
      // The hole meets the outside at a corner: one contour through that point twice.
      {"a hole touching the outside at a corner", {"##.", "#.#", "###"}, {-14}, 10},
      {"blank", {"...", "..."}, {}, 0},
  };
  for (const Case& c : cases) {
    // The width is that of the first row, so the rows of a case must be equally long.
    const int height = int(c.rows.size()), width = int(c.rows[0].size());
    std::vector<uint8_t> ink;
    for (const std::string& row : c.rows) {
      for (char p : row) ink.push_back(p == '#');
    }
    // With the height as last argument the picture's bottom edge lies at y = 0 and its top at y =
    // height, which the range check below relies on.
    const std::vector<Contour> contours = TraceOutline(ink, width, height, height);
    std::vector<long> areas;
    size_t points = 0;
    for (const Contour& contour : contours) {
      areas.push_back(Area(contour));
      points += contour.size();
      // No point twice in a row, none on a straight line between its neighbours.
      for (size_t i = 0; i < contour.size(); ++i) {
        const GridPoint& p = contour[(i + contour.size() - 1) % contour.size()];
        const GridPoint& q = contour[i];
        const GridPoint& r = contour[(i + 1) % contour.size()];
        EXPECT_FALSE(p == q) << c.what;
        // The cross product of the edges into and out of q is 0 when they lie on one line: (0,0)
        // (1,0) (2,0) gives 1 * 0 - 0 * 1 = 0, a point the tracer should have merged away.
        EXPECT_NE(long(q.x - p.x) * (r.y - q.y) - long(q.y - p.y) * (r.x - q.x), 0) << c.what << " point " << i;
        EXPECT_TRUE(q.x >= 0 && q.x <= width && q.y >= 0 && q.y <= height) << c.what;
      }
    }
    std::sort(areas.begin(), areas.end());
    std::vector<long> expected = c.areas;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(areas, expected) << c.what;
    EXPECT_EQ(points, c.points) << c.what;
  }
}

// A file whose format FormatOf doesn't know compares unequal to all three and is left out, so the
// format of a listed font can be dereferenced later.
std::vector<fs::path> KitFonts() {
  std::vector<fs::path> fonts;
  for (const auto& entry : fs::directory_iterator(kKitFonts)) {
    const auto format = FormatOf(entry.path());
    if (format == Format::Fnt || format == Format::Gl1 || format == Format::Gl2) fonts.push_back(entry.path());
  }
  std::sort(fonts.begin(), fonts.end());
  return fonts;
}

// Lets a unique_ptr close the face, also when a failed ASSERT leaves the test early.
struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// What FreeType draws of each kit code against the kit's pixels, each
// `scale` x `scale`, placed by the bitmap's offsets on the baseline; the
// face's size is chosen.
void ExpectKitPixels(FT_Face face, const GlyphSet& set, FT_Int32 flags, const std::string& what, int scale = 1) {
  // Row 0 is the top of the cell and the baseline lies this many rows below it.
  const int ascent = Ascent(set) * scale;
  for (int code = 0; code < kGlyphs; ++code) {
    const FT_UInt index = FT_Get_Char_Index(face, KitCodePoint(code));
    // Glyph 0 is the one for missing characters, so code 0 is glyph 1. An unmapped code would come
    // back as 0 and fail here.
    ASSERT_EQ(index, FT_UInt(code + 1)) << what << " code " << code;
    ASSERT_EQ(FT_Load_Glyph(face, index, flags | FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME), 0) << what;
    const FT_GlyphSlot slot = face->glyph;
    ASSERT_EQ(slot->bitmap.pixel_mode, FT_PIXEL_MODE_MONO) << what;
    const int ink = InkWidth(set, code);
    // A fixed font steps by its cell and spacing. A proportional one steps by the ink and spacing,
    // and for a blank glyph by the space width less the spacing, never below 0: 5 - 2 = 3.
    const int advance = !set.variable ? set.width + set.spacing : ink > 0 ? ink + set.spacing
                                                            : std::max(0, set.spaceWidth - set.spacing);
    // FreeType counts in 64ths of a pixel; adding 32 rounds to the nearest: 384 + 32 = 416,
    // shifted by 6 gives 6.
    EXPECT_EQ((slot->advance.x + 32) >> 6, advance * scale) << what << " code " << code;
    int drawnCount = 0, expectedCount = 0;
    // The area reaches beyond the cell on all sides, so ink drawn outside it is found too.
    for (int y = -2; y < (set.height + 2) * scale; ++y) {
      for (int x = -2; x < 10 * scale; ++x) {
        // The leftmost pixel is the highest bit; at scale 3, x = 7 is column 2 and so bit 5. The
        // bounds are tested first because -2 / 3 is 0 in C++ and would pass for column 0.
        const bool expected = y >= 0 && y < set.height * scale && x >= 0 && x < 8 * scale &&
                              ((set.Row(code, y / scale) >> (7 - x / scale)) & 1);
        // bitmap_left counts to the right from the origin, bitmap_top upwards from the baseline:
        // with an ascent of 12 and a top of 9 the bitmap begins in row 3.
        const int bx = x - slot->bitmap_left, by = y - (ascent - slot->bitmap_top);
        const bool inside = bx >= 0 && by >= 0 && bx < int(slot->bitmap.width) && by < int(slot->bitmap.rows);
        // Rows of the bitmap are `pitch` bytes apart, which can be more than its width needs.
        const bool drawn = inside && ((slot->bitmap.buffer[by * slot->bitmap.pitch + bx / 8] >> (7 - bx % 8)) & 1);
        drawnCount += drawn;
        expectedCount += expected;
        if (drawn != expected) {
          ADD_FAILURE() << what << " code " << code << " at " << x << "," << y << (drawn ? ": drawn" : ": missing");
          // One wrong pixel mostly means many, so the first one ends the check of this font.
          return;
        }
      }
    }
    EXPECT_EQ(drawnCount, expectedCount) << what << " code " << code;
  }
}

TEST(OutlineFontTest, EveryKitFontDrawsItsPixelsOutlineOnlyAndFromItsStrike) {
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  // Declared ahead of the faces and so destroyed after them: a face must be closed before its
  // library.
  std::unique_ptr<FT_LibraryRec_, FT_Error (*)(FT_Library)> libraryOwner(library, FT_Done_FreeType);
  const std::vector<fs::path> fonts = KitFonts();
  // An empty or wrong folder would otherwise pass without a font being looked at.
  ASSERT_GE(fonts.size(), 6u);
  for (const fs::path& font : fonts) {
    std::vector<std::string> notices;
    const GlyphSet set = FitToKit(ReadFont(*FormatOf(font), ReadFile(font), font.string()), FitRules{}, notices);
    long inkPixels = 0;
    for (uint8_t row : set.rows) inkPixels += std::popcount(row);
    ConvertOptions options;
    // Multiples of the font's own height. They become sizes 0 and 1 of the face, the indices
    // FT_Select_Size gets below.
    options.strikes = {1, 2};
    for (Format format : {Format::Outline, Format::Woff2}) {
      const std::string what = font.filename().string() + (format == Format::Woff2 ? " as WOFF2" : " as TrueType");
      // FreeType reads from this memory without copying it, so it has to outlive the face and is
      // declared before it.
      const std::string bytes = WriteFont(format, set, options, "Test");
      FT_Face raw = nullptr;
      ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()), FT_Long(bytes.size()), 0, &raw), 0)
          << what;
      std::unique_ptr<FT_FaceRec_, FaceDeleter> face(raw);
      ASSERT_TRUE(FT_IS_SCALABLE(raw)) << what;
      EXPECT_EQ(bool(FT_IS_FIXED_WIDTH(raw)), !set.variable) << what;
      // A font pixel is 128 units, so at a size of `height` pixels the outline's corners fall
      // exactly on pixel edges: 16 rows make 2048 units.
      EXPECT_EQ(raw->units_per_EM, set.height * 128) << what;
      ASSERT_EQ(raw->num_fixed_sizes, 2) << what;
      EXPECT_EQ(raw->available_sizes[0].height, set.height) << what;
      EXPECT_EQ(raw->available_sizes[1].height, 2 * set.height) << what;
      ASSERT_EQ(FT_Select_Charmap(raw, FT_ENCODING_UNICODE), 0) << what;

      // The outlines at the native size, no bitmap, no hinting.
      ASSERT_EQ(FT_Set_Pixel_Sizes(raw, 0, FT_UInt(set.height)), 0) << what;
      // The font has a strike of this very size; without FT_LOAD_NO_BITMAP it would be drawn in
      // place of the outline.
      ExpectKitPixels(raw, set, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING, what + " outline");
      // And at three times that size, every pixel 3 x 3.
      ASSERT_EQ(FT_Set_Pixel_Sizes(raw, 0, FT_UInt(3 * set.height)), 0) << what;
      ExpectKitPixels(raw, set, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING, what + " outline at 3x", 3);
      // Merged, not a square a pixel: at most about two points a pixel of ink.
      long points = 0;
      // Starts at 1, as glyph 0 is no kit code and its points would not be matched by ink.
      for (FT_UInt g = 1; g <= FT_UInt(kGlyphs); ++g) {
        ASSERT_EQ(FT_Load_Glyph(raw, g, FT_LOAD_NO_BITMAP | FT_LOAD_NO_SCALE), 0) << what;
        points += raw->glyph->outline.n_points;
      }
      RecordProperty(font.filename().string() + "_points_per_pixel", std::to_string(double(points) / double(inkPixels)));
      // A square for each pixel would take four points a pixel, twice this limit; a run of three
      // merged pixels needs four in all.
      EXPECT_LE(points, 2 * inkPixels) << what << ": " << points << " points for " << inkPixels << " pixels";
      // The strike of the native size.
      ASSERT_EQ(FT_Select_Size(raw, 0), 0) << what;
      ExpectKitPixels(raw, set, FT_LOAD_DEFAULT, what + " strike");
      ASSERT_EQ(FT_Select_Size(raw, 1), 0) << what;
      ExpectKitPixels(raw, set, FT_LOAD_DEFAULT, what + " strike at 2x", 2);
      ASSERT_EQ(FT_Select_Size(raw, 0), 0) << what;
      // Loaded without rendering, since a rendered outline is a bitmap too and the pixel checks
      // above would accept it. Here the format tells which of the two the face supplied.
      ASSERT_EQ(FT_Load_Glyph(raw, 'A' + 1, FT_LOAD_DEFAULT), 0) << what;
      EXPECT_EQ(raw->glyph->format, FT_GLYPH_FORMAT_BITMAP) << what << ": not the embedded bitmap";
    }
  }
}

// The copyright and licence of a source travel in the name table and come back.
TEST(OutlineFontTest, CopyrightAndLicenceOfTheSourceAreKept) {
  std::vector<std::string> notices;
  const GlyphSet kit = FitToKit(ReadFont(Format::Fnt, ReadFile(kKitFonts / "KRAX16.FNT"), "KRAX16"), FitRules{}, notices);
  EXPECT_TRUE(kit.copyright.empty());
  std::string bdf = WriteFont(Format::Bdf, kit, {}, "Test");
  // Inside a quoted BDF property a doubled quote stands for one, and the last of the three closes
  // the value.
  bdf.insert(bdf.find("ENDPROPERTIES"), "COPYRIGHT \"(c) 2026 Jemand, \"\"frei\"\"\"\nLICENSE \"SIL Open Font License 1.1\"\n");
  const GlyphSet set = FitToKit(ReadFont(Format::Bdf, bdf, "test.bdf"), FitRules{}, notices);
  EXPECT_EQ(set.copyright, "(c) 2026 Jemand, \"frei\"");
  EXPECT_EQ(set.license, "SIL Open Font License 1.1");
  for (Format format : {Format::Outline, Format::Woff2, Format::Otb}) {
    // Each format is written and read again, so a text lost on either side shows; the rows prove
    // that the pixels came through with it.
    const GlyphSet back = FitToKit(ReadFont(format, WriteFont(format, set, {}, "Test"), "test"), FitRules{}, notices);
    EXPECT_EQ(back.copyright, set.copyright);
    EXPECT_EQ(back.license, set.license);
    EXPECT_EQ(back.rows, set.rows);
  }
}

// Code points beyond U+FFFF get a format 12 subtable beside format 4.
TEST(OutlineFontTest, CharacterMapBeyondTheBmp) {
  // The two characters are not neighbours, so each makes a group of its own in the format 12
  // subtable.
  const std::string cmap = sfnt::Cmap({{U'A', 1}, {U'\U0001FB8C', 2}});
  // Font tables are big-endian, and the casts keep bytes from 0x80 up from turning negative.
  auto u16 = [&](size_t at) { return (static_cast<unsigned char>(cmap[at]) << 8) | static_cast<unsigned char>(cmap[at + 1]); };
  auto u32 = [&](size_t at) { return uint32_t(u16(at)) << 16 | uint32_t(u16(at + 2)); };
  ASSERT_EQ(u16(2), 4);
  std::vector<std::pair<int, int>> encodings;
  for (int i = 0; i < 4; ++i) encodings.emplace_back(u16(4 + 8 * i), u16(6 + 8 * i));
  // After a header of 4 bytes come records of 8: platform, encoding and a 4-byte offset. Subtables
  // for the BMP alone (0/3, 3/1) stand beside those for all of Unicode (0/4, 3/10).
  EXPECT_EQ(encodings, (std::vector<std::pair<int, int>>{{0, 3}, {0, 4}, {3, 1}, {3, 10}}));
  // The offset in the second record, 0/4: header, one record, then its platform and encoding.
  const size_t twelve = u32(4 + 8 + 4);
  ASSERT_EQ(u16(twelve), 12);
  ASSERT_EQ(u32(twelve + 12), 2u);  // groups
  // Groups start 16 bytes in and take 12 each: first character, last character, first glyph. This
  // is the second group's first character, and its glyph follows 8 bytes on.
  EXPECT_EQ(u32(twelve + 16 + 12), 0x1FB8Cu);
  EXPECT_EQ(u32(twelve + 16 + 12 + 8), 2u);
  EXPECT_EQ(u16(u32(4 + 4)), 4);  // the BMP in format 4
}

}  // namespace
}  // namespace convert
