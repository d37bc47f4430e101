// The converter on the small font files of tests/convert/inputs/, each made
// to show one thing a reader or writer must get right, and on two X11 fonts
// of Debian whose header values are derived: one row a file, saying what its
// conversion must give. Every file of inputs/ is named by a test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "convert/convert.h"
#include "convert/font_model.h"
#include "tests/convert/test_files.h"

namespace {

using namespace convert_test;

const fs::path kInputs = fs::path(GLYPHRA_SOURCE_DIR) / "tests" / "convert" / "inputs";
const fs::path kX11Misc = "/usr/share/fonts/X11/misc";

struct Case {
  fs::path input;          // a name of inputs/, or an absolute path
  const char* target;      // the target's name, its extension the type
  const char* error;       // words of the error, or nullptr when it converts
  std::string header;      // a kit target's first three bytes (hex), or ""
  // Kit target glyphs: code and its rows (hex).
  std::vector<std::pair<int, std::string>> glyphs;
  // BDF target: encoding and the DWIDTH it must have.
  std::vector<std::pair<long, int>> advances;
  const char* sameAs;      // an input whose conversion must give the same bytes
};

const Case kCases[] = {
    // A character-cell font: the cell is as wide as the advance, so the
    // spacing comes out 0; a glyph's box placed in the cell by its offsets.
    {"cell_font.bdf", "out.gl1", nullptr, "08 06 00",
     {{'A', "00 70 88 88 f8 88 00 00"}, {'B', "f0 88 f0 88 88 f0 00 00"}}, {}, nullptr},
    // CR LF line ends read as LF ones.
    {"cell_font_crlf.bdf", "out.gl1", nullptr, "08 06 00", {}, {}, "cell_font.bdf"},
    // A glyph with BBX and no BITMAP is blank (its box is filled), the others stay.
    {"bbx_without_bitmap.bdf", "out.gl1", nullptr, "08 06 00",
     {{'A', "00 00 00 00 00 00 00 00"}, {'B', "f0 88 f0 88 88 f0 00 00"}}, {}, nullptr},
    // A bitmap row with fewer digits than the box is wide.
    {"short_row.bdf", "out.gl1", "ist zu kurz für 6 Pixel", "", {}, {}, nullptr},
    {"negative_bbx.bdf", "out.gl1", "in Zeile 30 beschädigt: die Glyphe ist -1 x 8 Pixel groß", "", {}, {}, nullptr},
    // Proportional: the spacing is the gap most advances leave after the ink
    // (2), the space width the space's advance and that spacing (3 + 2).
    {"proportional.bdf", "out.gl2", nullptr, "08 05 02", {}, {}, nullptr},
    // Written to BDF, a GL2 font's advances are the steps of the kit's
    // renderer: ink and spacing (i 1 + 2, m 5 + 2), the space width less
    // the spacing for a blank glyph (5 - 2). The spacing travels in a
    // property too, so a round trip alone would not see a wrong DWIDTH.
    {"narrow.gl2", "out.bdf", nullptr, "", {}, {{'i', 3}, {'m', 7}, {' ', 3}, {'A', 3}}, nullptr},
    // PSF: a table entry gives a glyph its character.
    {"psf2_with_table.psf", "out.gl1", nullptr, "08 08 01",
     {{'A', "00 01 02 03 04 05 06 07"}, {'B', "01 02 03 04 05 06 07 08"}}, {}, nullptr},
    // A PSF1 table's sequences (after FFFE) name no single character: B
    // stays blank, C gets the glyph of its own entry.
    {"psf1_sequences.psf", "out.gl1", nullptr, "08 08 01",
     {{'A', "00 01 02 03 04 05 06 07"}, {'B', "00 00 00 00 00 00 00 00"}, {'C', "01 02 03 04 05 06 07 08"}}, {},
     nullptr},
    // Damaged PSF files are refused, each with what is wrong.
    {"psf1_cut_in_glyphs.psf", "out.gl1", "ist abgeschnitten", "", {}, {}, nullptr},
    {"psf1_height_0.psf", "out.gl1", "gibt die Höhe 0 an", "", {}, {}, nullptr},
    {"psf1_table_cut.psf", "out.gl1", "Die Unicode-Tabelle der PSF-Datei", "", {}, {}, nullptr},
    {"psf2_cut_in_glyphs.psf", "out.gl1", "ist abgeschnitten", "", {}, {}, nullptr},
    {"psf2_glyph_size.psf", "out.gl1", "9 Bytes je Glyphe passen nicht zu 8 x 8 Pixeln", "", {}, {}, nullptr},
    {"psf2_no_glyphs.psf", "out.gl1", "gibt 0 Glyphen an", "", {}, {}, nullptr},
    {"psf2_table_cut.psf", "out.gl1", "Die Unicode-Tabelle der PSF-Datei", "", {}, {}, nullptr},
    {"psf2_table_not_utf8.psf", "out.gl1", "ist beschädigt (kein UTF-8)", "", {}, {}, nullptr},
    // X11's character-cell fonts: as wide as their advance, spacing 0.
    {kX11Misc / "6x13.pcf.gz", "out.gl1", nullptr, "0d 06 00", {}, {}, nullptr},
    {kX11Misc / "7x14.pcf.gz", "out.gl1", nullptr, "0e 07 00", {}, {}, nullptr},
};

std::string HexBytes(const std::string& bytes) {
  std::string hex;
  for (unsigned char byte : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%s%02x", hex.empty() ? "" : " ", byte);
    hex += digits;
  }
  return hex;
}

// The DWIDTH of the glyph of `encoding` in a BDF text, -1 if none.
int BdfAdvance(const std::string& text, long encoding) {
  const size_t at = text.find("\nENCODING " + std::to_string(encoding) + "\n");
  if (at == std::string::npos) return -1;
  const size_t dwidth = text.find("\nDWIDTH ", at);
  const size_t end = text.find("\nENDCHAR", at);
  return dwidth < end ? std::stoi(text.substr(dwidth + 8)) : -1;
}

// Converts `input` to `target` in `dir`: the target's bytes, or the error's text.
std::pair<std::string, std::string> Convert(const fs::path& input, const fs::path& target) {
  try {
    convert::ConvertFile(input, target, convert::ConvertOptions{});
    return {ReadFile(target), ""};
  } catch (const convert::ConvertError& error) {
    return {"", error.what()};
  }
}

TEST(ConvertInputsTest, EachFileGivesWhatItsRowSays) {
  const fs::path dir = TempDir("inputs");
  for (const Case& c : kCases) {
    const fs::path input = c.input.is_absolute() ? c.input : kInputs / c.input;
    SCOPED_TRACE(input.string() + " -> " + c.target);
    ASSERT_TRUE(fs::exists(input)) << "missing (the X11 fonts come with Debian's xfonts-base)";
    const fs::path target = dir / c.target;
    fs::remove(target);
    const auto [bytes, error] = Convert(input, target);
    if (c.error != nullptr) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_FALSE(fs::exists(target));
      continue;
    }
    ASSERT_EQ(error, "");
    if (!c.header.empty()) {
      EXPECT_EQ(HexBytes(bytes.substr(0, 3)), c.header);
    }
    const int height = static_cast<unsigned char>(bytes[0]);
    for (const auto& [code, rows] : c.glyphs) {
      EXPECT_EQ(HexBytes(bytes.substr(3 + size_t(code) * height, height)), rows) << "code " << code;
    }
    for (const auto& [encoding, advance] : c.advances) {
      EXPECT_EQ(BdfAdvance(bytes, encoding), advance) << "encoding " << encoding;
    }
    if (c.sameAs != nullptr) {
      const fs::path other = dir / ("same-" + std::string(c.target));
      EXPECT_TRUE(Convert(kInputs / c.sameAs, other).first == bytes) << "differs from " << c.sameAs;
    }
  }
}

// A fixture no table names would test nothing: every file of inputs/ is
// named by a test of this folder (this table, or another reading inputs/).
TEST(ConvertInputsTest, EveryFileOfInputsIsRead) {
  std::string sources;
  for (const fs::directory_entry& entry : fs::directory_iterator(kInputs.parent_path())) {
    if (entry.path().extension() == ".cpp") sources += ReadFile(entry.path());
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(kInputs)) {
    const std::string quoted = "\"" + entry.path().filename().string() + "\"";
    EXPECT_NE(sources.find(quoted), std::string::npos) << entry.path() << " is named by no test";
  }
}

}  // namespace
