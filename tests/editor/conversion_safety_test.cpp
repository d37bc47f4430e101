// Conversions and saves that must keep every glyph: fonts of 1 to 3 rows,
// space widths that are no glyph widths, names that hold two types, and host
// names with control characters.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "machine/console.h"
#include "base/cp437.h"
#include "tests/editor/editor_test_util.h"
#include "tests/support/bad_fonts.h"

namespace {

namespace fs = std::filesystem;
using edtest::kSettle;
using edtest::ListLine;
using edtest::TextLines;

enum class Type { Fnt,
                  Gl1,
                  Gl2 };

const char* Extension(Type type) { return type == Type::Fnt ? "FNT" : type == Type::Gl1 ? "GL1"
                                                                                        : "GL2"; }

uint8_t Reversed(uint8_t bits) {
  uint8_t out = 0;
  for (int i = 0; i < 8; ++i) out |= static_cast<uint8_t>(((bits >> i) & 1) << (7 - i));
  return out;
}

// The glyph table in the other bit order.
std::string ReversedRows(std::string rows) {
  for (char& row : rows) row = static_cast<char>(Reversed(static_cast<uint8_t>(row)));
  return rows;
}

// A font file of `type` with `rows` rows, ink in every glyph across all 8 columns.
std::string FontFile(Type type, int rows, int width) {
  const std::string glyphs = badfonts::Rows(256 * static_cast<size_t>(rows));
  return type == Type::Fnt ? glyphs : badfonts::Header(rows, width, 1) + glyphs;
}

// Action 4 from the first font of the list to `target`, Enter to every question.
std::string ConvertKeys(const std::string& target, bool exists, bool raw) {
  return "key 4\nkey Enter\nline " + target + "\n" + (exists ? "key j\n" : "") + "line\n" + (raw ? "" : "line\nline\n");
}

// Sources of 1, 2 and 3 rows of each type, to each type and onto their own
// names: every glyph keeps its ink, in the bit order of the target.
TEST(ConversionSafety, FontsOfOneToThreeRowsKeepTheirInk) {
  for (Type from : {Type::Fnt, Type::Gl1, Type::Gl2}) {
    for (int rows = 1; rows <= 3; ++rows) {
      const std::string sourceName = std::string("SRC.") + Extension(from);
      const std::string source = FontFile(from, rows, from == Type::Gl2 ? 3 : 8);
      const std::string glyphs = source.substr(from == Type::Fnt ? 0 : 3);
      // Each target type, then the source's own name.
      for (int t = 0; t < 4; ++t) {
        const Type to = t < 3 ? static_cast<Type>(t) : from;
        const std::string target = t < 3 ? std::string("OUT.") + Extension(to) : sourceName;
        SCOPED_TRACE(sourceName + " of " + std::to_string(rows) + " rows to " + target);
        const fs::path dir = MakeTempDir("convert_rows");
        WriteBytes(dir / sourceName, source);
        const HeadlessRun run = RunHeadless(RunEditor, ConvertKeys(target, t == 3, to == Type::Fnt) + "key 0\n", dir);
        ASSERT_EQ(run.exitCode, 0) << run.stderrText;
        const std::string written = ReadBytes(dir / target);
        const bool sameOrder = (from == Type::Gl2) == (to == Type::Gl2);
        const std::string expectedGlyphs = sameOrder ? glyphs : ReversedRows(glyphs);
        if (to == Type::Fnt) {
          EXPECT_EQ(written, expectedGlyphs);
        } else {
          ASSERT_EQ(written.size(), 3 + expectedGlyphs.size());
          EXPECT_EQ(static_cast<int>(written[0]), rows);
          EXPECT_EQ(written.substr(3), expectedGlyphs);
        }
      }
    }
  }
}

// The test and compare screens draw fonts of 1 and 2 rows too.
TEST(ConversionSafety, FontsOfOneOrTwoRowsAreDrawnByTheTestAndCompareScreens) {
  for (int rows = 1; rows <= 2; ++rows) {
    SCOPED_TRACE(std::to_string(rows) + " rows");
    const fs::path dir = MakeTempDir("short_drawn");
    WriteBytes(dir / "S.FNT", FontFile(Type::Fnt, rows, 8));
    const HeadlessRun run = RunHeadless(RunEditor,
                                        "key 5\nkey Enter\n" + kSettle +
                                            "pixels test.bin\nkey Esc\n"
                                            "key 6\nkey Enter\nkey Enter\n" +
                                            kSettle + "pixels compare.bin\nkey Space\nkey 0\n",
                                        dir);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const edtest::Screen test = edtest::LoadScreen(dir / "test.bin"), compare = edtest::LoadScreen(dir / "compare.bin");
    int testInk = 0, compareInk = 0;
    for (int x = 0; x < 320; ++x) {
      testInk += test.At(x, 90) == 0;       // the sample text's top row, black on the band
      compareInk += compare.At(x, 1) == 0;  // the first glyph row, black on white
    }
    EXPECT_GT(testInk, 0);
    EXPECT_GT(compareInk, 0);
  }
}

// A GL2 space width outside 1..8 never becomes a GL1 glyph width: the widest
// glyph's width does, so the editor opens the file it wrote.
TEST(ConversionSafety, AFixedWidthTargetGetsAGlyphWidthOfOneToEight) {
  const struct {
    int spaceWidth;
    uint8_t widestRow;  // GL2 order: bit 0 leftmost
    int glyphWidth;
  } cases[] = {{12, 0x1F, 5}, {20, 0x01, 1}, {0, 0x7F, 7}, {12, 0x00, 8}};  // the last: all glyphs blank
  for (const auto& c : cases) {
    SCOPED_TRACE("space width " + std::to_string(c.spaceWidth) + ", widest row " + std::to_string(c.widestRow));
    std::string font = badfonts::Header(8, c.spaceWidth, 1) + std::string(2048, '\0');
    font[3 + 'A' * 8 + 2] = static_cast<char>(c.widestRow);
    const fs::path dir = MakeTempDir("space_width");
    WriteBytes(dir / "V.GL2", font);
    // Converted with Enter at the width question, and saved under a GL1 name
    // from the editing screen (the list: C.GL1, V.GL2); then each result
    // opened and saved again (C.GL1, E.GL1, V.GL2).
    const std::string script = ConvertKeys("C.GL1", false, false) + "key 3\nkey Down\nkey Enter\nline E.GL1\nkey F2\n" +
                               "key 3\nkey Enter\nline\nkey F2\nkey 3\nkey Down\nkey Enter\nline\nkey F2\nkey 0\n";
    const HeadlessRun run = RunHeadless(RunEditor, script, dir);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    for (const char* name : {"C.GL1", "E.GL1"}) {
      SCOPED_TRACE(name);
      const std::string written = ReadBytes(dir / name);
      ASSERT_EQ(written.size(), 3u + 2048);
      EXPECT_EQ(static_cast<int>(written[1]), c.glyphWidth);
      // Opened and saved again: the editor took it, so the glyphs are still there.
      EXPECT_EQ(static_cast<uint8_t>(written[3 + 'A' * 8 + 2]), Reversed(c.widestRow));
    }
  }
}

// A name that holds two types is the type it ends in, for every action: the
// conversion writes it, the list shows it and the editor saves it back alike.
TEST(ConversionSafety, ANameHoldingTwoTypesIsReadOneWayEverywhere) {
  const struct {
    const char* name;
    bool header;
  } cases[] = {{"X.FNT.GL1", true}, {"X.GL1.FNT", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = MakeTempDir("two_types");
    const std::string source = FontFile(Type::Gl1, 16, 8);
    WriteBytes(dir / "A.GL1", source);
    // A.GL1 sorts before both names.
    const std::string script = ConvertKeys(c.name, false, !c.header) + "key 5\n" + kSettle +
                               "text list.txt\nkey Esc\nkey 3\nkey Down\nkey Enter\nline\nkey F2\nkey 0\n";
    const HeadlessRun run = RunHeadless(RunEditor, script, dir);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const std::string expected = c.header ? badfonts::Header(16, 8, 0) + source.substr(3) : source.substr(3);
    EXPECT_EQ(ReadBytes(dir / c.name), expected);
    const std::vector<std::string> list = TextLines(dir / "list.txt");
    ASSERT_GE(list.size(), 6u);
    const std::string line = ListLine(c.name, 16, 8, c.header ? 0 : 1);
    EXPECT_EQ(list[5].substr(12, line.size()), line);
  }
}

// A host name with a line feed is listed with "?" for it, on one line, and
// the font still opens.
TEST(ConversionSafety, ControlCharactersInAHostNameShowAsQuestionMarks) {
  const fs::path dir = MakeTempDir("control_names");
  WriteBytes(dir / "a\nb.gl1", FontFile(Type::Gl1, 8, 8));
  WriteBytes(dir / "c\x07.gl1", FontFile(Type::Gl1, 8, 8));
  const HeadlessRun run =
      RunHeadless(RunEditor, "key 5\n" + kSettle + "text list.txt\nkey Enter\n" + kSettle + "pixels shown.bin\nkey Esc\nkey 0\n", dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const std::vector<std::string> list = TextLines(dir / "list.txt");
  ASSERT_EQ(list.size(), 25u);
  EXPECT_NE(list[2].find("Schrift"), std::string::npos);
  // On one row, up to the frame.
  EXPECT_EQ(list[4].substr(12), ListLine("A?B.GL1", 8, 8, 1) + std::string(list[4].size() - 12 - 51, ' ') + "\xB3");
  EXPECT_EQ(list[5].substr(12, 50), ListLine("C?.GL1", 8, 8, 1));
  // Opened: the sample text is drawn in it, and the name stands on one row.
  const edtest::Screen shown = edtest::LoadScreen(dir / "shown.bin");
  int ink = 0;
  for (int x = 10; x < 200; ++x) ink += shown.At(x, 90) == 0;
  EXPECT_GT(ink, 0);
  EXPECT_TRUE(edtest::ShowsText(shown, 17, 15, "A?B.GL1", 15));
}

}  // namespace
