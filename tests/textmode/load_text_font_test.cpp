/*
 * Calls LoadTextFont directly on a freshly reset PC, without running a program around it. The
 * tests write font files into a temporary directory that is also the PC's current directory, load
 * them by name and compare the returned status, the character generator and the text screen with
 * what they expect. Successful loads must put exactly the glyph bytes into the generator; refused
 * ones must leave the ROM font there. Text written before the load serves as a witness that the
 * screen contents survive.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "machine/dosfs.h"
#include "machine/pc.h"
#include "machine/video.h"
#include "tests/support/headless_run.h"
#include "textmode/textmode.h"

namespace {

// The step 7 is odd, so the bytes take all 256 values before they repeat. Data read from the wrong
// offset therefore shows: skipping three bytes shifts every value by 21.
std::string Pattern(size_t length, int seed) {
  std::string bytes(length, '\0');
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 7 + seed) & 0xFF);
  return bytes;
}

// Copies the generator's whole contents, so a comparison checks the size of the loaded set as well
// as its bytes.
std::string CharGen() {
  const auto& gen = machine::GetVga().charGen;
  return std::string(gen.begin(), gen.end());
}

// 256 glyphs of 16 rows, one byte a row, make 4096 bytes.
std::string Rom8x16() { return std::string(reinterpret_cast<const char*>(machine::RomFont8x16()), 4096); }

// Gives each test its own empty directory and a reset PC, so that a character set loaded by one
// test cannot pass for the result of another.
class LoadTextFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempDir("load_text_font");
    machine::AttachHost(nullptr);
    machine::PcConfig config;
    config.currentDirectory = dir;
    machine::ResetPc(config);
    // Something on the screen that a load must leave in place.
    machine::BiosWriteString(0, 0, 0x1E, "Bildschirm");
  }

  // Cells 0 and 9 hold the first and last letters of the ten-letter word that SetUp writes.
  void ExpectScreenKept() {
    const auto& vga = machine::GetVga();
    EXPECT_EQ(vga.cells[0].ch, 'B');
    EXPECT_EQ(vga.cells[0].attr, 0x1E);
    EXPECT_EQ(vga.cells[9].ch, 'm');
  }

  std::filesystem::path dir;
};

TEST_F(LoadTextFontTest, CompletesANameWithoutDotOnceAndLoadsIt) {
  const std::string font = Pattern(4096, 1);
  WriteBytes(dir / "KRAX16.FNT", font);

  // A variable that is not const selects the overload that writes the completed name back. The
  // second call gets a name that already has its dot and must not add another ".FNT".
  std::string name = "KRAX16";
  EXPECT_EQ(LoadTextFont(name).status, TextFontStatus::Loaded);
  EXPECT_EQ(name, "KRAX16.FNT");
  EXPECT_EQ(LoadTextFont(name).status, TextFontStatus::Loaded);
  EXPECT_EQ(name, "KRAX16.FNT");
  EXPECT_EQ(CharGen(), font);
}

// The search for a dot covers the whole path, so the ".." of a parent directory is enough to keep
// ".FNT" from being added.
TEST_F(LoadTextFontTest, ADotAnywhereKeepsTheName) {
  WriteBytes(dir / "KRAX16.FNT", Pattern(4096, 1));
  for (std::string name : {std::string("..\\FONTS\\KRAX16"), std::string("A.B")}) {
    const std::string given = name;
    EXPECT_EQ(LoadTextFont(name).status, TextFontStatus::NotFound) << given;
    EXPECT_EQ(name, given);
  }
  EXPECT_EQ(CharGen(), Rom8x16());
}

// The row counts follow from 400 scan lines divided by the glyph height, rounded down: 400 / 14
// gives 28 and 400 / 32 gives 12.
TEST_F(LoadTextFontTest, ReadsFntFromOffsetZeroAndGl1FromOffsetThree) {
  struct Case {
    std::string file;
    std::string bytes;
    std::string glyphs;  // what the character generator must hold
    int height;
    int rows;
  };
  const std::string fnt16 = Pattern(4096, 3);
  // The GL1 header is skipped unread: these three bytes claim nothing sensible.
  const std::string gl1Glyphs = Pattern(3584, 5);
  // 3 + 3584 bytes leave a remainder of 3 when divided by 256, which is what makes the loader skip
  // a header; 3584 / 256 then gives height 14.
  const std::string gl1 = std::string("\xAA\xBB\xCC") + gl1Glyphs;
  const std::string fnt1 = Pattern(256, 9);
  const std::string fnt32 = Pattern(8192, 11);
  const std::vector<Case> cases = {
      {"F16.FNT", fnt16, fnt16, 16, 25},
      {"G14.GL1", gl1, gl1Glyphs, 14, 28},
      {"F1.FNT", fnt1, fnt1, 1, 400},
      {"F32.FNT", fnt32, fnt32, 32, 12},
  };
  for (const Case& c : cases) {
    WriteBytes(dir / c.file, c.bytes);
    const TextFontResult result = LoadTextFont(c.file);
    EXPECT_EQ(result.status, TextFontStatus::Loaded) << c.file;
    EXPECT_EQ(result.dataLength, static_cast<long>(c.glyphs.size())) << c.file;
    EXPECT_EQ(CharGen(), c.glyphs) << c.file;
    EXPECT_EQ(machine::GetVga().charHeight, c.height) << c.file;
    EXPECT_EQ(machine::GetVga().textRows, c.rows) << c.file;
  }
  ExpectScreenKept();
}

// GL2 rows have bit 0 as the leftmost pixel; the generator has bit 7.
TEST_F(LoadTextFontTest, AVariableWidthFontShowsItsGlyphsUnmirrored) {
  std::string glyphs(256 * 8, '\0');
  glyphs[65 * 8] = '\x01';      // the leftmost pixel of A's top row
  // 0x83 has bits 0, 1 and 7 set; reversed these are bits 7, 6 and 0, which is 0xC1. A pattern
  // that is not symmetric is needed to show the reversal.
  glyphs[65 * 8 + 1] = '\x83';  // columns 0, 1 and 7
  WriteBytes(dir / "OLD.GL2", std::string("\x08\x03\x01") + glyphs);
  EXPECT_EQ(LoadTextFont(std::string("OLD.GL2")).status, TextFontStatus::Loaded);
  const std::string loaded = CharGen();
  ASSERT_EQ(loaded.size(), glyphs.size());
  EXPECT_EQ(static_cast<uint8_t>(loaded[65 * 8]), 0x80);
  EXPECT_EQ(static_cast<uint8_t>(loaded[65 * 8 + 1]), 0xC1);
  EXPECT_EQ(loaded[66 * 8], '\0');
}

// The name is completed even when the load fails, so a caller can report the file that was really
// looked for.
TEST_F(LoadTextFontTest, AMissingFileChangesNothingAndCreatesNothing) {
  std::string name = "FEHLT";
  EXPECT_EQ(LoadTextFont(name).status, TextFontStatus::NotFound);
  EXPECT_EQ(name, "FEHLT.FNT");
  EXPECT_FALSE(std::filesystem::exists(dir / "FEHLT.FNT"));
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  EXPECT_EQ(CharGen(), Rom8x16());
  EXPECT_EQ(machine::GetVga().textRows, 25);
  ExpectScreenKept();
}

TEST_F(LoadTextFontTest, RefusesDataThatIsNoWholeCharacterSet) {
  struct Case {
    const char* file;
    size_t length;
    long dataLength;  // after the header rule
  };
  // A length that is no multiple of 256 loses three bytes first: 100 gives 97. Lengths of three or
  // less end at 0 rather than below it, and 33 * 256 is a whole set by length but one row too
  // high.
  const std::vector<Case> cases = {
      {"EMPTY.FNT", 0, 0},   // height 0
      {"TWO.FNT", 2, 0},     // shorter than a header
      {"HEADER.GL1", 3, 0},  // a header and no glyphs
      {"DAMAGED.FNT", 100, 97},
      {"SHORT.GL1", 3 + 4095, 4095},     // one byte missing
      {"LONG.GL1", 3 + 4097, 4097},      // one byte too many
      {"TALL.FNT", 33 * 256, 33 * 256},  // more rows than the generator holds
      {"TALL.GL1", 3 + 33 * 256, 33 * 256},
  };
  // The PC is not reset between the cases, so the ROM font must survive all the refusals in a row.
  for (const Case& c : cases) {
    WriteBytes(dir / c.file, Pattern(c.length, 1));
    const TextFontResult result = LoadTextFont(c.file);
    EXPECT_EQ(result.status, TextFontStatus::NotWholeSet) << c.file;
    EXPECT_EQ(result.dataLength, c.dataLength) << c.file;
    EXPECT_EQ(CharGen(), Rom8x16()) << c.file;
    EXPECT_EQ(machine::GetVga().charHeight, 16) << c.file;
    EXPECT_TRUE(std::filesystem::exists(dir / c.file)) << c.file;
  }
  ExpectScreenKept();
}

// The pattern matches an existing, loadable file, so only the rule that a name must mean one file
// stops the load. Which failure status comes back is left open.
TEST_F(LoadTextFontTest, AWildcardNameLoadsNothing) {
  WriteBytes(dir / "KRAX16.FNT", Pattern(4096, 1));
  EXPECT_NE(LoadTextFont(std::string("*.FNT")).status, TextFontStatus::Loaded);
  EXPECT_EQ(CharGen(), Rom8x16());
}

}  // namespace
