// The readers on foreign and damaged input; the PNG sheet's grid detection.
#include <gtest/gtest.h>
#include <png.h>

#include "convert/convert.h"
#include "convert/file_io.h"
#include "convert/kit_formats.h"
#include "tests/convert/test_files.h"

namespace convert {
namespace {

// Every field but cropInk keeps its default, so a test that wants each glyph placed by its own ink
// has to set ownPlacement on the result itself.
FitRules Rules(bool cropInk) {
  FitRules rules;
  rules.cropInk = cropInk;
  return rules;
}

using namespace convert_test;

// Low byte first, and always four bytes: the braces build the string from a list of chars, so zero
// bytes count too. Le32(256) is 00 01 00 00.
std::string Le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// Eight fields of four bytes make the 32 that the header gives as its own size. Nothing here
// checks that the fields agree, which lets a test state a glyph size that contradicts width and
// height, or a count with no data behind it.
std::string Psf2Header(uint32_t flags, uint32_t count, uint32_t glyphBytes, uint32_t height, uint32_t width) {
  return std::string("\x72\xb5\x4a\x86", 4) + Le32(0) + Le32(32) + Le32(flags) + Le32(count) + Le32(glyphBytes) +
         Le32(height) + Le32(width);
}

// Takes the number of glyph bytes apart from the height so that the two can disagree. A complete
// font has one byte per row for 256 glyphs: height 8 needs 2048 bytes after the three of the
// header.
std::string Gl1(int height, int width, int spacing, size_t glyphBytes) {
  return std::string{char(height), char(width), char(spacing)} + std::string(glyphBytes, '\0');
}

// A white grey-scale PNG of width x height pixels.
std::string PlainPng(int width, int height) {
  std::vector<uint8_t> pixels(size_t(width) * height, 255);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_GRAY;
  png_alloc_size_t size = 0;
  // With no buffer, libpng only works out the size the PNG needs; the second call writes it. The
  // row stride of 0 lets libpng take it from the width.
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::string out(size, '\0');
  png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
  // The second call sets size to the bytes it really wrote, so anything beyond them is cut off.
  out.resize(size);
  return out;
}

// The glyph text goes in unchecked between header and ENDFONT. Text without its ENDCHAR therefore
// runs straight into ENDFONT, which is how the missing end of a glyph is tested.
std::string BdfWith(const std::string& chars) {
  return "STARTFONT 2.1\nFONTBOUNDINGBOX 8 8 0 0\nCHARS 1\n" + chars + "ENDFONT\n";
}

// A reader passes only by throwing ConvertError with the expected words. Accepting the input is a
// failure too, and the loop goes on to the next case after either, so one run shows all the
// readers that went wrong.
TEST(DamagedInputTest, EveryReaderGivesAClearSentence) {
  struct Case {
    Format format;
    std::string bytes;
    std::string message;  // a part of the sentence
  };
  // Mode 2 announces a Unicode table and the height is 1, so 256 glyph bytes follow. The single
  // byte after them is half of a 16-bit table entry.
  const std::string psf1Table = std::string("\x36\x04\x02\x01", 4) + std::string(256, '\0') + "\x41";
  // Sizes in the messages follow from the headers: 3 + 256 * 16 = 4099 for GL1, 3 + 256 * 8 = 2051
  // for GL2. In PSF 2, 0x7fffffff glyphs of 16 bytes overflow 32 bits, and 65536 * 8192 promises
  // 512 MiB with no data behind it. C0 80 is an overlong form that UTF-8 forbids; in the case
  // after it the table ends after the first of two glyphs. 4113 is 16 cells of 256 pixels plus 17
  // lines of one pixel. Literals with zero bytes need their explicit length, or the string would
  // stop at the first zero.
  const Case cases[] = {
      {Format::Fnt, "", "0 Bytes"},
      {Format::Fnt, std::string(1000, '\0'), "1000 Bytes"},
      {Format::Gl1, "\x10", "zu kurz"},
      {Format::Gl1, Gl1(16, 8, 1, 100), "bei der Höhe 16 wären es 4099"},
      {Format::Gl1, Gl1(0, 8, 1, 0), "Höhe 0"},
      {Format::Gl1, Gl1(8, 9, 1, 2048), "Breite 9"},
      {Format::Gl1, Gl1(8, 0, 1, 2048), "Breite 0"},
      {Format::Gl2, Gl1(8, 4, 1, 0), "wären es 2051"},
      {Format::Psf, "", "keine PSF-Schrift"},
      {Format::Psf, "\x36\x04\x02", "zu kurz"},
      {Format::Psf, std::string("\x36\x04\x00\x00", 4), "Höhe 0"},
      {Format::Psf, std::string("\x36\x04\x00\x10", 4) + std::string(100, '\0'), "abgeschnitten"},
      {Format::Psf, psf1Table, "Unicode-Tabelle"},
      {Format::Psf, Psf2Header(0, 256, 0, 0, 8), "1 bis 256"},
      {Format::Psf, Psf2Header(0, 256, 300, 1, 300), "1 bis 256"},
      {Format::Psf, Psf2Header(0, 256, 15, 16, 8), "passen nicht"},
      {Format::Psf, Psf2Header(0, 0x7fffffff, 16, 16, 8), "Glyphen an"},
      {Format::Psf, Psf2Header(0, 65536, 8192, 256, 256), "abgeschnitten"},
      {Format::Psf, Psf2Header(1, 1, 1, 1, 8) + "\x01\xc0\x80\xff", "kein UTF-8"},
      {Format::Psf, Psf2Header(1, 2, 1, 1, 8) + "\x01\x02\x41\xff", "abgeschnitten"},
      {Format::Psf, "\x1f\x8b not really gzip", "keine gültige gzip-Datei"},
      {Format::Bdf, "", "keine BDF-Schrift"},
      {Format::Bdf, "STARTFONT 2.1\nCHARS 0\n", "ENDFONT fehlt"},
      {Format::Bdf, "STARTFONT 2.1\nFONTBOUNDINGBOX 8 x 0 0\nENDFONT\n", "»x« ist keine Zahl"},
      {Format::Bdf, "STARTFONT 2.1\nFONTBOUNDINGBOX 99999999999 8 0 0\nENDFONT\n", "keine Zahl"},
      {Format::Bdf, "STARTFONT 2.1\nENDFONT\n", "ist leer: keine ihrer Glyphen hat ein gesetztes Pixel"},
      {Format::Bdf, BdfWith("STARTCHAR a\nBBX 300 1 0 0\nBITMAP\nENDCHAR\n"), "bis 256"},
      {Format::Bdf, BdfWith("STARTCHAR a\nBBX 8 2 0 0\nBITMAP\nFF\nENDCHAR\n"), "fehlen Zeilen"},
      {Format::Bdf, BdfWith("STARTCHAR a\nBBX 12 1 0 0\nBITMAP\nFF\nENDCHAR\n"), "zu kurz für 12 Pixel"},
      {Format::Bdf, BdfWith("STARTCHAR a\nBBX 8 1 0 0\nBITMAP\nZZ\nENDCHAR\n"), "keine Hexadezimalzahl"},
      {Format::Bdf, BdfWith("STARTCHAR a\nBBX 8 1 0 0\nBITMAP\nFF\n"), "ENDCHAR fehlt"},
      {Format::Bdf, BdfWith("STARTCHAR a\nBITMAP\nENDCHAR\n"), "BITMAP vor BBX"},
      {Format::Bdf, BdfWith("STARTCHAR a\nBBX 1 1 0 0\nBITMAP\n80\nBBX 8 8 0 0\nENDCHAR\n"), "BBX nach BITMAP"},
      {Format::Png, "", "kein PNG-Bild"},
      {Format::Png, "\x89PNG\r\n\x1a\n", "lässt sich nicht lesen"},
      {Format::Png, PlainPng(5000, 1), "5000 x 1 Pixel groß (höchstens 4113 x 4113)"},
      {Format::Png, PlainPng(100, 100), "passt zu keinem Raster von 16 x 16 Zellen"},
  };
  for (const Case& c : cases) {
    try {
      ReadFont(c.format, c.bytes, "»x«");
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const ConvertError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST(DamagedInputTest, FilesThatCannotBeReadOrAreHuge) {
  const fs::path dir = TempDir("files");
  const fs::path huge = dir / "huge.fnt";
  WriteFile(huge, "");
  // Grows the empty file to one byte over the limit without the test having to build 16 MiB in
  // memory.
  fs::resize_file(huge, kMaxFileBytes + 1);
  std::string varied(5000, '\0');
  // Squares modulo 251 (0, 1, 4, 9, ... and 5 for i = 16) change from byte to byte, so the packed
  // data is more than one long run. Half of it lacks the end of the data and the gzip trailer.
  for (size_t i = 0; i < varied.size(); ++i) varied[i] = char(i * i % 251);
  const std::string packed = Gzip(varied);
  WriteFile(dir / "truncated.psf.gz", packed.substr(0, packed.size() / 2));
  // Zeros pack to a tiny fraction of their size, so this file is far below the limit on disk and
  // only its unpacked content is one byte over. The limit must hold while unpacking, not just for
  // the file size.
  WriteFile(dir / "bomb.psf.gz", Gzip(std::string(kMaxFileBytes + 1, '\0')));
  const std::pair<fs::path, std::string> cases[] = {
      {huge, "größer als 16 MiB"},
      {dir / "missing.fnt", "nicht gefunden"},
      {dir, "ist ein Verzeichnis"},
      {dir / "truncated.psf.gz", "abgeschnitten"},
      {dir / "bomb.psf.gz", "entpackt größer als 16 MiB"},
  };
  for (const auto& [file, message] : cases) {
    try {
      ReadInputFile(file);
      ADD_FAILURE() << "read: " << file;
    } catch (const ConvertError& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }
}

// A foreign X11 font: Latin-1 registry, proportional, glyphs with their own
// boxes below the baseline, an unencoded glyph.
TEST(ForeignBdfTest, CellsCodesAndHeaderValuesComeFromTheFont) {
  // The box is 4 rows high and starts one row below the baseline: rows 0 to 2 stand above it, row
  // 3 below. The A fills rows 0 to 2. The adiaeresis has offset 1, -1, so its C0 lands in row 3
  // moved one column right, as 60. ENCODING -1 gives the last glyph no code.
  const std::string bdf =
      "STARTFONT 2.1\n"
      "COMMENT a test font\n"
      "FONTBOUNDINGBOX 3 4 0 -1\n"
      "STARTPROPERTIES 3\n"
      "CHARSET_REGISTRY \"ISO8859\"\n"
      "CHARSET_ENCODING \"1\"\n"
      "SPACING \"P\"\n"
      "ENDPROPERTIES\n"
      "CHARS 4\n"
      "STARTCHAR A\nENCODING 65\nDWIDTH 4 0\nBBX 3 3 0 0\nBITMAP\n40\nA0\nE0\nENDCHAR\n"
      "STARTCHAR space\nENCODING 32\nDWIDTH 2 0\nBBX 0 0 0 0\nBITMAP\nENDCHAR\n"
      "STARTCHAR adiaeresis\nENCODING 228\nDWIDTH 4 0\nBBX 2 1 1 -1\nBITMAP\nC0\nENDCHAR\n"
      "STARTCHAR other\nENCODING -1 7\nDWIDTH 4 0\nBBX 1 1 0 0\nBITMAP\n00\nENDCHAR\n"
      "ENDFONT\n";
  std::vector<std::string> notices;
  const GlyphSet set = FitToKit(ReadFont(Format::Bdf, bdf, "»t«"), Rules(false), notices);
  EXPECT_EQ(set.width, 3);
  EXPECT_EQ(set.height, 4);
  EXPECT_TRUE(set.variable);
  EXPECT_EQ(set.spacing, 1);     // advance 4 after ink 3 wide
  EXPECT_EQ(set.spaceWidth, 3);  // the space's advance plus the spacing
  const uint8_t a[] = {0x40, 0xA0, 0xE0, 0x00};
  const uint8_t ae[] = {0x00, 0x00, 0x00, 0x60};  // U+00E4 is code 132
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(set.Row(65, r), a[r]) << r;
    EXPECT_EQ(set.Row(132, r), ae[r]) << r;
  }
  // The header order is height, width, spacing, so 4 comes before 3.
  EXPECT_EQ(WriteGl2(set).substr(0, 3), std::string("\x04\x03\x01", 3));
}

// A code whose own character the font lacks takes the glyph of one a console
// shows with it (Terminus has ▶, not ►); its own character wins where both are.
TEST(ForeignBdfTest, ACodeWithoutItsCharacterTakesAConsoleEquivalent) {
  // The ISO10646 registry makes the ENCODING numbers Unicode values: 9654 is U+25B6 and 9658 is
  // U+25BA. The count must match the glyphs passed in.
  auto font = [](const std::string& chars, int count) {
    return "STARTFONT 2.1\nFONTBOUNDINGBOX 8 1 0 0\nSTARTPROPERTIES 2\nCHARSET_REGISTRY \"ISO10646\"\n"
           "CHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS " +
           std::to_string(count) + "\n" + chars + "ENDFONT\n";
  };
  // The two glyphs have ink in opposite halves, so the row of code 16 tells which of them was
  // taken.
  const std::string triangle = "STARTCHAR uni25B6\nENCODING 9654\nBBX 8 1 0 0\nBITMAP\nF0\nENDCHAR\n";
  const std::string pointer = "STARTCHAR uni25BA\nENCODING 9658\nBBX 8 1 0 0\nBITMAP\n0F\nENDCHAR\n";
  std::vector<std::string> notices;
  EXPECT_EQ(FitToKit(ReadFont(Format::Bdf, font(triangle, 1), "»t«"), Rules(false), notices).Row(16, 0), 0xF0);
  // The look-alike comes first in the file, so a reader that kept the first match would give F0
  // here.
  EXPECT_EQ(FitToKit(ReadFont(Format::Bdf, font(triangle + pointer, 2), "»t«"), Rules(false), notices).Row(16, 0), 0x0F);
}

// helvR12's O is 8 columns of ink right of the pen, its i has ink left of
// the pen: together 11 columns, but each glyph fits a GL2 cell on its own.
TEST(ForeignBdfTest, EachGlyphOfAGl2TargetIsPlacedByItsOwnInk) {
  // The box starts at -2, which puts the pen at column 2. The O with offset 1 covers columns 3 to
  // 10, the i with offset -2 only column 0.
  const std::string bdf =
      "STARTFONT 2.1\nFONTBOUNDINGBOX 11 2 -2 0\nSTARTPROPERTIES 1\nSPACING \"P\"\nENDPROPERTIES\nCHARS 2\n"
      "STARTCHAR O\nENCODING 79\nDWIDTH 10 0\nBBX 8 2 1 0\nBITMAP\nFF\n81\nENDCHAR\n"
      "STARTCHAR i\nENCODING 105\nDWIDTH 2 0\nBBX 1 2 -2 0\nBITMAP\n80\n80\nENDCHAR\n"
      "ENDFONT\n";
  FitRules gl2 = Rules(false);
  // Without this both glyphs would share one window of 8 columns. With it, the O drops its blank
  // column right of the pen to fit, and the i moves right until its ink is in column 0.
  gl2.ownPlacement = true;
  std::vector<std::string> notices;
  const GlyphSet set = FitToKit(ReadFont(Format::Bdf, bdf, "»t«"), gl2, notices);
  EXPECT_EQ(set.Row('O', 0), 0xff);
  EXPECT_EQ(set.Row('O', 1), 0x81);
  EXPECT_EQ(set.Row('i', 0), 0x80);
  // One window for both cuts one of them, and says which.
  try {
    FitToKit(ReadFont(Format::Bdf, bdf, "»t«"), Rules(false), notices);
    ADD_FAILURE() << "not refused";
  } catch (const ConvertError& error) {
    // A window from column 0 keeps the i and cuts the O; one from column 3 does the reverse. The
    // text is matched only up to the opening quote, so either choice passes.
    EXPECT_NE(std::string(error.what()).find("in 1 Glyphe: »"), std::string::npos) << error.what();
  }
}

TEST(ForeignPsfTest, Psf1With512GlyphsAndSequences) {
  std::string psf("\x36\x04\x05\x01", 4);  // 512 glyphs, table with sequences, height 1
  std::string glyphs(512, '\0');
  // Glyph 300 lies past code 255 and can reach code 65 only through the table.
  glyphs[300] = '\xf0';
  glyphs[0] = '\x0f';
  psf += glyphs;
  // The table goes by glyph order, so a glyph without characters still needs its FF FF; leaving
  // one out would shift all later entries. Values are low byte first, and FE FF opens a sequence.
  for (int g = 0; g < 512; ++g) {
    if (g == 0)
      psf += std::string("\xc4\x00\xff\xff", 4);  // U+00C4, code 142
    else if (g == 300)
      psf += std::string("\x41\x00\xfe\xff\x41\x00\x01\x03\xff\xff", 10);  // A; A + U+0301
    else
      psf += "\xff\xff";
  }
  std::vector<std::string> notices;
  const GlyphSet set = FitToKit(ReadFont(Format::Psf, psf, "»t«"), Rules(false), notices);
  EXPECT_EQ(set.Row(65, 0), 0xf0);
  EXPECT_EQ(set.Row(142, 0), 0x0f);
  // Glyph 0 has ink but is mapped to U+00C4 alone. Ink at code 0 would mean that the position was
  // used despite the table.
  EXPECT_EQ(set.Row(0, 0), 0x00);
}

// A sheet drawn elsewhere: `border` and `gap` lines, grey and alpha pixels.
std::string Sheet(const GlyphSet& set, int border, int gap) {
  // For cells of 5 x 7 with border and gap 1 this is 80 + 15 + 2 = 97 by 112 + 15 + 2 = 129
  // pixels, each a grey byte and an alpha byte.
  const int width = 16 * set.width + 15 * gap + 2 * border, height = 16 * set.height + 15 * gap + 2 * border;
  std::vector<uint8_t> pixels(size_t(width) * height * 2);
  for (size_t i = 0; i < pixels.size(); i += 2) {
    pixels[i] = 90;  // dark lines, unless a cell covers them
    pixels[i + 1] = 255;
  }
  for (int code = 0; code < 256; ++code) {
    for (int r = 0; r < set.height; ++r) {
      for (int k = 0; k < set.width; ++k) {
        const int x = border + (code % 16) * (set.width + gap) + k, y = border + (code / 16) * (set.height + gap) + r;
        uint8_t* p = &pixels[(size_t(y) * width + x) * 2];
        const bool ink = set.Row(code, r) & (0x80 >> k);
        p[0] = ink ? 40 : 220;                       // dark grey ink on light paper
        // The condition is (ink || sum % 3), so ink is always opaque and paper is transparent
        // where the sum divides by 3. A reader must take both kinds of paper as blank.
        p[1] = ink || (code + r + k) % 3 ? 255 : 0;  // some paper transparent
      }
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_GA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::string out(size, '\0');
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
  out.resize(size);
  return out;
}

TEST(PngSheetTest, GridsWithoutTheTextChunkAreFoundBySize) {
  GlyphSet set;
  set.height = 7;
  set.width = 5;
  set.rows.resize(256 * 7);
  // The mask keeps the five left bits, the width of the cell. Bits to the right would never be
  // drawn, and the comparison of all rows below would fail.
  for (size_t i = 0; i < set.rows.size(); ++i) set.rows[i] = uint8_t((i * 37 + i / 7) & 0xf8);
  for (const auto& [border, gap] : {std::pair{1, 1}, {0, 1}, {0, 0}}) {
    std::vector<std::string> notices;
    const GlyphSet read = FitToKit(ReadFont(Format::Png, Sheet(set, border, gap), "»s«"), Rules(false), notices);
    EXPECT_EQ(read.width, 5) << border << gap;
    EXPECT_EQ(read.height, 7) << border << gap;
    EXPECT_TRUE(read.rows == set.rows) << border << gap;
  }
  GlyphSet odd = set;
  const std::string wrong = Sheet(odd, 2, 1);  // 16 x 5 + 19 columns: no grid
  EXPECT_THROW(ReadFont(Format::Png, wrong, "»s«"), ConvertError);
}

}  // namespace
}  // namespace convert

namespace convert {
namespace {

using namespace convert_test;

const fs::path kInputs = fs::path(GLYPHRA_SOURCE_DIR) / "tests" / "convert" / "inputs";

// Small fonts that show a fault each, into a kit font (through `via` when
// given): refused with `refusal`, or with these rows (code, row, byte).
TEST(FixtureFontsTest, ForeignFontsComeInAsTheyAre) {
  // One expected byte of the resulting GL1 file, with the leftmost pixel in the highest bit.
  struct Row {
    int code, row;
    uint8_t byte;
  };
  // A null refusal means that the conversion must succeed. Spacing is unchecked at -1 rather than
  // 0 because 0 is a value that some cases expect.
  struct Case {
    const char* file;
    const char* via;  // an intermediate type, or "" straight into GL1
    const char* refusal;
    std::vector<Row> rows;
    int width = 0, spacing = -1;  // the GL1 header, where checked
    const char* to = "gl1";
    ConvertOptions options = {};
  };
  ConvertOptions psf1;
  psf1.psf1 = true;
  // The formulas give the fixtures' patterns: 'A' in row 3 of the hex font is (325 + 9) & 0x3E =
  // 0x0E, in row 2 of the GL1 font (2405 + 22) & 0x7C = 0x78. Both masks clear the highest bit,
  // the blank left column. Through hex, the GL1 font's width 6 and spacing 2 come back as width 8
  // and spacing 0.
  const Case cases[] = {
      {"no_code_page_character.bdf", "", "hat kein Zeichen der Codepage 437.", {}},
      // ° and ± of the font's own codes, not the VT100 glyphs at 7 and 8.
      {"line_drawing_duplicates.bdf", "", nullptr, {{0xF8, 0, 0x0F}, {0xF1, 1, 0x0F}, {'A', 1, 0x24}}},
      // The blank column left of every glyph stays; the advance is the box.
      {"blank_left_column.hex", "", nullptr, {{'A', 3, (0x41 * 5 + 9) & 0x3E}, {'C', 12, (0x43 * 5 + 36) & 0x3E}}, 8, 0},
      {"blank_left_column.gl1", "otb", nullptr, {{'A', 2, (65 * 37 + 22) & 0x7C}}, 6, 2},
      {"blank_left_column.gl1", "hex", nullptr, {{'A', 2, (65 * 37 + 22) & 0x7C}}, 8, 0},
      // The .notdef box that stands at U+0000 too leaves code 0 blank.
      {"notdef_box_at_nul.otb", "", nullptr, {{0, 0, 0x00}, {0, 4, 0x00}, {'A', 3, 0xF8}}},
      // A whole font into a type that cannot hold it.
      {"wide_16x20.psf", "", "PSF 1 hält 256 oder 512 Glyphen von 8 Pixeln Breite", {}, 0, -1, "psf", psf1},
      {"wide_16x20.psf", "", "Unifont-Dateien haben Glyphen von 16 Zeilen; diese Schrift hat 20.", {}, 0, -1, "hex"},
  };
  const fs::path dir = TempDir("fixtures");
  for (const Case& c : cases) {
    const std::string what = std::string(c.file) + " " + c.via;
    fs::path source = kInputs / c.file;
    const fs::path target = dir / (std::string("out.") + c.to);
    try {
      if (*c.via != '\0') {
        const fs::path middle = dir / (std::string("middle.") + c.via);
        ConvertFile(source, middle, {});
        // The second conversion reads what the first one wrote, so a loss in either step shows up
        // in the rows.
        source = middle;
      }
      ConvertFile(source, target, c.options);
      EXPECT_EQ(c.refusal, nullptr) << what << ": not refused";
    } catch (const ConvertError& error) {
      if (c.refusal == nullptr) {
        ADD_FAILURE() << what << ": " << error.what();
      } else {
        EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos) << what << ": " << error.what();
      }
      // The folder is shared by all cases, so after a refusal out.gl1 may still be the result of
      // an earlier case and must not be checked.
      continue;
    }
    const std::string gl1 = ReadFile(target);
    const int height = static_cast<unsigned char>(gl1[0]);
    for (const Row& row : c.rows) {
      // Glyphs follow the three header bytes, one byte per row: 'A' in row 3 of a 16-row font is
      // at 3 + 65 * 16 + 3 = 1046. Without the cast, a byte such as F8 would be negative where
      // char is signed.
      EXPECT_EQ(static_cast<unsigned char>(gl1[3 + size_t(row.code) * height + row.row]), row.byte)
          << what << " code " << row.code << " row " << row.row;
    }
    if (c.width > 0) {
      EXPECT_EQ(gl1[1], c.width) << what;
    }
    if (c.spacing >= 0) {
      EXPECT_EQ(gl1[2], c.spacing) << what;
    }
    if (std::string(c.via) == "otb") {
      // The cases through otb start from a GL1 file, so the way there and back must reproduce it,
      // header included.
      EXPECT_EQ(gl1, ReadFile(kInputs / c.file)) << what << ": not byte for byte";
    }
  }
}

}  // namespace
}  // namespace convert
