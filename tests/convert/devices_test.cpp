// Fonts for devices and games: a C program compiled against our header (and
// one against the GFX layout, its two types written here from the format's
// documentation) draws every glyph as the font has it; a BMFont page holds
// every glyph where its descriptor says.
#include <gtest/gtest.h>
#include <png.h>

#include <map>
#include <sstream>

#include "convert/convert.h"
#include "convert/kit_formats.h"
#include "tests/convert/test_files.h"

namespace convert {
namespace {

using namespace convert_test;

// GTEST_SKIP returns from the function it stands in, so the macro belongs in the body of a test;
// in a helper it would leave only the helper. The caller's semicolon ends the statement.
#define REQUIRE_TOOL(tool, package) \
  if (!HaveTool(tool)) GTEST_SKIP() << tool << " is missing: install the Debian package " << package

const char* const kFonts[] = {"KRAX16.FNT", "standard.gl1", "old-germ.gl2", "BIG20.GL1", "THIN10.GL2"};

// The font as the kit's formats hold it, after the default fitting rules; the notices are dropped.
// The expected pictures and advances come from here, through the project's own reader, so these
// tests judge what the writers make of a font. The file's ending must name a known format, as the
// result of FormatOf is used unchecked.
GlyphSet KitSet(const fs::path& font) {
  std::vector<std::string> notices;
  return FitToKit(ReadFont(*FormatOf(font), ReadFile(font), "»t«"), FitRules{}, notices);
}

// The glyphs of a kit font as the test programs print them: one line a row,
// '#' for ink, '.' for paper, `width` columns, an empty line after each glyph.
std::string Drawn(const GlyphSet& set, int width) {
  std::string text;
  for (int code = 0; code < kGlyphs; ++code) {
    for (int r = 0; r < set.height; ++r) {
      // A row is one byte with the leftmost pixel in the top bit: 0xA0 gives "#.#.....". The test
      // x < 8 comes first because the shift by 7 - x would be negative beyond that; such columns
      // are paper.
      for (int x = 0; x < width; ++x) text += x < 8 && ((set.Row(code, r) >> (7 - x)) & 1) ? '#' : '.';
      text += '\n';
    }
    text += '\n';
  }
  return text;
}

// Compiles `program` with each compiler and runs it; its output.
std::vector<std::string> CompileAndRun(const fs::path& dir, const std::string& program) {
  WriteFile(dir / "main.c", program);
  std::vector<std::string> outputs;
  // The header has to work in C and in C++, so the same source is built as both; -x sets the
  // language whatever the file's ending. With -Werror a mere warning caused by the header fails
  // the build.
  for (const char* compiler : {"gcc -std=c99 -x c", "g++ -std=c++17 -x c++"}) {
    const fs::path binary = dir / "draw";
    const Result built = RunCommand(std::string(compiler) + " -Wall -Wextra -Werror -I" + Quote(dir) + " -o " + Quote(binary) + " " + Quote(dir / "main.c"));
    EXPECT_EQ(built.exitCode, 0) << compiler << ": " << built.output;
    EXPECT_TRUE(built.output.empty()) << compiler << ": " << built.output;
    outputs.push_back(RunCommand(Quote(binary)).output);
  }
  return outputs;
}

TEST(DeviceFontsTest, ACProgramDrawsEveryGlyphOfTheHeader) {
  REQUIRE_TOOL("gcc", "gcc");
  REQUIRE_TOOL("g++", "g++");
  const fs::path dir = TempDir("cheader");
  for (const char* font : kFonts) {
    ASSERT_TRUE(ConvertFile(kKitFonts / font, dir / "kit-font.h", {}).empty()) << font;
    const GlyphSet set = KitSet(kKitFonts / font);
    // In a variable-width font the glyphs differ in width, so the whole byte of each row is
    // compared; a fixed one is compared over its cell.
    const int width = set.variable ? 8 : set.width;
    // The names in the program come from the file's name: kit-font.h gives kit_font_, since a
    // hyphen cannot stand in a C name. Pixel x of a row is in byte x / 8, the leftmost in the top
    // bit.
    const std::string program =
        "#include <stdio.h>\n#include \"kit-font.h\"\n"
        "int main(void) {\n"
        "  int g, r, x;\n"
        "  for (g = 0; g < kit_font_glyphs; ++g) {\n"
        "    for (r = 0; r < kit_font_height; ++r) {\n"
        "      for (x = 0; x < " +
        std::to_string(width) +
        "; ++x) putchar(kit_font_bitmap[g][r][x / 8] & (0x80 >> (x % 8)) ? '#' : '.');\n"
        "      putchar('\\n');\n"
        "    }\n"
        "    putchar('\\n');\n"
        "  }\n"
        "  return kit_font_codes[65] == 0x41 ? 0 : 1;\n"
        "}\n";
    for (const std::string& output : CompileAndRun(dir, program)) EXPECT_TRUE(output == Drawn(set, width)) << font;
  }
}

// A whole font of two bytes a row (Terminus, 16 x 32, 512 glyphs) and its code points.
TEST(DeviceFontsTest, ACProgramDrawsAWholeFontOfWideGlyphs) {
  REQUIRE_TOOL("gcc", "gcc");
  REQUIRE_TOOL("g++", "g++");
  const fs::path terminus = "/usr/share/consolefonts/Uni2-Terminus32x16.psf.gz";
  if (!fs::exists(terminus)) GTEST_SKIP() << terminus << " is missing: install the Debian package console-setup-linux";
  const fs::path dir = TempDir("cheader-whole");
  ASSERT_TRUE(ConvertFile(terminus, dir / "terminus.h", {}).empty());
  const SourceFont font = ReadFont(Format::Psf, ReadFile(terminus), "»t«");
  // The picture below and the program's x / 8 are meant for rows of two bytes; a font of another
  // width would not test that.
  ASSERT_EQ(font.width, 16);
  std::string expected;
  for (const SourceGlyph& glyph : font.glyphs) {
    // A glyph without a code point stands in the header's table as 0xFFFFFFFF; one with several is
    // listed under its first.
    expected += std::to_string(glyph.unicode.empty() ? 0xFFFFFFFFul : static_cast<unsigned long>(glyph.unicode[0])) + "\n";
    for (int r = 0; r < font.height; ++r) {
      // The source font has one element a pixel, row after row: at width 16, column 3 of row 1 is
      // element 19.
      for (int x = 0; x < font.width; ++x) expected += glyph.pixels[size_t(r) * font.width + x] ? '#' : '.';
      expected += '\n';
    }
  }
  // The codes are printed with %lu, and -Wall checks formats, so the header must declare them as
  // unsigned long for the build to pass.
  const std::string program =
      "#include <stdio.h>\n#include \"terminus.h\"\n"
      "int main(void) {\n"
      "  int g, r, x;\n"
      "  for (g = 0; g < terminus_glyphs; ++g) {\n"
      "    printf(\"%lu\\n\", terminus_codes[g]);\n"
      "    for (r = 0; r < terminus_height; ++r) {\n"
      "      for (x = 0; x < terminus_width; ++x) putchar(terminus_bitmap[g][r][x / 8] & (0x80 >> (x % 8)) ? '#' : '.');\n"
      "      putchar('\\n');\n"
      "    }\n"
      "  }\n"
      "  return terminus_bytes_per_row == 2 ? 0 : 1;\n"
      "}\n";
  for (const std::string& output : CompileAndRun(dir, program)) EXPECT_TRUE(output == expected);
}

TEST(DeviceFontsTest, ACProgramDrawsEveryGlyphOfTheGfxLayout) {
  REQUIRE_TOOL("gcc", "gcc");
  REQUIRE_TOOL("g++", "g++");
  const fs::path dir = TempDir("gfx");
  for (const char* font : kFonts) {
    ConvertOptions gfx;
    // The ending .h alone would give the plain C header of the tests above, so the type is set
    // here.
    gfx.to = Format::Gfx;
    ASSERT_TRUE(ConvertFile(kKitFonts / font, dir / "kit_font.h", gfx).empty()) << font;
    const GlyphSet set = KitSet(kKitFonts / font);
    // The GFX layout packs the rows of a glyph's box without padding: in a box 5 wide, row 1
    // starts at bit 5 of the first byte. The program therefore counts `bit` through the whole
    // glyph and does not start a new byte for each row.
    const int width = set.variable ? 8 : set.width;
    // Each glyph drawn into a cell from its box: the pen at x 0 on the
    // baseline, which is yAdvance minus the descent the test knows.
    const std::string program =
        "#include <stdint.h>\n#include <stdio.h>\n"
        "typedef struct { uint16_t bitmapOffset; uint8_t width; uint8_t height; uint8_t xAdvance; int8_t xOffset; int8_t yOffset; } GFXglyph;\n"
        "typedef struct { uint8_t *bitmap; GFXglyph *glyph; uint16_t first; uint16_t last; uint8_t yAdvance; } GFXfont;\n"
        "#include \"kit_font.h\"\n"
        "int main(void) {\n"
        "  int c, r, x;\n"
        "  for (c = kit_font.first; c <= kit_font.last; ++c) {\n"
        "    const GFXglyph *g = &kit_font.glyph[c - kit_font.first];\n"
        "    char cell[32][9];\n"
        "    int bit = 0;\n"
        "    for (r = 0; r < kit_font.yAdvance; ++r) for (x = 0; x < 8; ++x) cell[r][x] = '.';\n"
        "    for (r = 0; r < g->height; ++r) for (x = 0; x < g->width; ++x, ++bit) {\n"
        "      if (kit_font.bitmap[g->bitmapOffset + bit / 8] & (0x80 >> (bit % 8)))\n"
        "        cell[" +
        std::to_string(Ascent(set)) +
        " + g->yOffset + r][g->xOffset + x] = '#';\n"
        "    }\n"
        "    for (r = 0; r < kit_font.yAdvance; ++r) { for (x = 0; x < " +
        std::to_string(width) +
        "; ++x) putchar(cell[r][x]); putchar('\\n'); }\n"
        "    putchar('\\n');\n"
        "  }\n"
        "  return kit_font.first == 0 && kit_font.last == 255 ? 0 : 1;\n"
        "}\n";
    for (const std::string& output : CompileAndRun(dir, program)) EXPECT_TRUE(output == Drawn(set, width)) << font;
    // The advances the kit's renderer moves its pen by.
    const std::string header = ReadFile(dir / "kit_font.h");
    // The entry for A is found by the comment behind it, and the last brace before that comment
    // opens its fields.
    const size_t a = header.find("/* 0x41");
    ASSERT_NE(a, std::string::npos) << font;
    const size_t open = header.rfind('{', a);
    std::istringstream fields(header.substr(open + 1, a - open));
    std::vector<int> values;
    // stoi skips leading blanks and stops at the first character that is no digit, so the closing
    // brace after the sixth field does no harm. The count is tested before the next field is read;
    // text without a number would make stoi throw.
    for (std::string field; values.size() < 6 && std::getline(fields, field, ',');) values.push_back(std::stoi(field));
    ASSERT_EQ(values.size(), 6u) << font;
    const int ink = InkWidth(set, 'A');
    // Index 3 is xAdvance. In a variable-width font an A with 5 columns of ink and spacing 1
    // advances by 6; in a fixed one 8 wide it advances by 9, whatever its ink.
    EXPECT_EQ(values[3], set.variable ? ink + set.spacing : set.width + set.spacing) << font;
  }
}

// A BMFont's page as the game engines read it: each char line's box on the
// page holds its glyph, white and opaque on a transparent page.
TEST(DeviceFontsTest, TheBmFontPageHoldsEveryGlyphAtItsPlace) {
  const fs::path dir = TempDir("bmfont");
  for (const char* font : kFonts) {
    ConvertOptions bmfont;
    // The ending .fnt alone means the kit's own format, so the type has to be given.
    bmfont.to = Format::BmFont;
    ASSERT_TRUE(ConvertFile(kKitFonts / font, dir / "game.fnt", bmfont).empty()) << font;
    const GlyphSet set = KitSet(kKitFonts / font);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::string page = ReadFile(dir / "game_0.png");
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, page.data(), page.size())) << font;
    // Has to be set between the two libpng calls: PNG_IMAGE_SIZE counts the bytes of a pixel from
    // it, and the second call converts the page to it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows without gaps, which the pixel index further down relies on.
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) << font;
    std::istringstream lines(ReadFile(dir / "game.fnt"));
    std::map<std::string, int> common;
    int chars = 0;
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string tag;
      words >> tag;
      std::map<std::string, std::string> values;
      for (std::string word; words >> word;) {
        // Splits key=value at the first equals sign. Quotes stay in the value, as the page's file
        // name below shows, and words without an equals sign are passed over.
        const size_t equals = word.find('=');
        if (equals != std::string::npos) values[word.substr(0, equals)] = word.substr(equals + 1);
      }
      if (tag == "common") {
        EXPECT_EQ(std::stoi(values["lineHeight"]), set.height) << font;
        EXPECT_EQ(std::stoi(values["base"]), Ascent(set)) << font;
      }
      if (tag == "page") {
        EXPECT_EQ(values["file"], "\"game_0.png\"") << font;
      }
      if (tag != "char") continue;
      ++chars;
      const char32_t id = char32_t(std::stoul(values["id"]));
      // The descriptor names characters by Unicode, the glyph set by position, so the position is
      // searched for. An id that belongs to no kit character ends the test.
      int code = -1;
      for (int c = 0; c < kGlyphs; ++c) {
        if (KitCodePoint(c) == id) code = c;
      }
      ASSERT_GE(code, 0) << font << " id " << uint32_t(id);
      const int x0 = std::stoi(values["x"]), y0 = std::stoi(values["y"]), width = std::stoi(values["width"]);
      EXPECT_EQ(std::stoi(values["height"]), set.height) << font;
      EXPECT_EQ(std::stoi(values["xoffset"]), 0) << font;
      EXPECT_EQ(std::stoi(values["yoffset"]), 0) << font;
      const int ink = InkWidth(set, code);
      // Three cases: a fixed font advances by its cell plus spacing, a glyph with ink by the ink
      // plus spacing, and an empty one by the space width less the spacing, not below 0. Space
      // width 5 and spacing 1 give 4; 2 and 3 give 0.
      EXPECT_EQ(std::stoi(values["xadvance"]), !set.variable ? set.width + set.spacing : ink > 0 ? ink + set.spacing
                                                                                                 : std::max(0, set.spaceWidth - set.spacing))
          << font << " code " << code;
      for (int r = 0; r < set.height; ++r) {
        for (int x = 0; x < 8; ++x) {
          const bool expected = (set.Row(code, r) >> (7 - x)) & 1;
          // The box may be narrower than eight columns. Outside it nothing counts as drawn, so ink
          // the box cuts off fails the comparison, and the null pointer is not read.
          const bool inside = x < width;
          const uint8_t* pixel = inside ? &rgba[(size_t(y0 + r) * image.width + size_t(x0 + x)) * 4] : nullptr;
          const bool drawn = inside && pixel[3] == 255 && pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255;
          EXPECT_EQ(drawn, expected) << font << " code " << code << " at " << x << "," << r;
          // A half-transparent or tinted pixel is not "drawn" either, so paper is checked once
          // more for being fully transparent.
          if (inside && !expected) {
            EXPECT_EQ(pixel[3], 0) << font << " code " << code;
          }
        }
      }
    }
    // The loop checks just the char lines it finds; the count catches missing ones.
    EXPECT_EQ(chars, kGlyphs) << font;
  }
}

}  // namespace
}  // namespace convert
