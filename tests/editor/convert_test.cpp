// Menu action 4 run headless through the whole editor: the dialogue, the
// bytes of the converted files for the worked examples, converting in place,
// the ways out and a target that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "base/cp437.h"
#include "tests/editor/editor_test_util.h"

namespace {

namespace fs = std::filesystem;
using edtest::HostNames;
using edtest::Record;
using edtest::SetRow;
using edtest::StartsWith;
using edtest::TextLines;
using edtest::WindowText;

// Ink in every glyph, different in every row, only in the bits `mask` keeps.
std::string PatternFont(int height, int width, int spacing, uint8_t mask) {
  // The rows of one glyph step by 101, which is odd, so with a full mask no two are equal and a
  // shift by a single row changes the table. Code 65 starts with 0x70, since 65 * 37 + 11 = 2416
  // leaves 112 in a byte, and its next row is 0xD5.
  std::string font = Record(height, width, spacing);
  for (int code = 0; code < 256; ++code) {
    for (int r = 0; r < height; ++r) SetRow(font, code, r, static_cast<uint8_t>((code * 37 + r * 101 + 11) & mask));
  }
  return font;
}

// How a glyph table is laid out: rows, the columns that hold pixels, bit order.
struct Layout {
  int height;
  // Counts the columns read from a row byte, not the width in the header: a GL2 table has 8 here
  // even when its space width is 3.
  int columns;
  bool gl2;  // bit 0 is the leftmost pixel
};

// Reads one pixel from a table of one byte per row, the rows of each glyph together. Moved builds
// its expected tables from this alone, independently of the editor's own conversion.
bool Ink(const std::string& glyphs, const Layout& layout, int code, int row, int column) {
  // Anything outside the glyph counts as blank. Moved relies on this for negative cuts and for
  // targets larger than the source, and it also keeps a neighbouring glyph's rows from being read.
  if (row < 0 || row >= layout.height || column < 0 || column >= layout.columns) return false;
  const auto bits = static_cast<unsigned char>(glyphs.at(static_cast<size_t>(code * layout.height + row)));
  // Column 1 is bit 1 in a GL2 row and bit 6 in the other order.
  return (bits >> (layout.gl2 ? column : 7 - column)) & 1;
}

// The glyph table whose pixel (r, i) is the source pixel (r + cutTop, i + cutLeft):
// a negative cut is blank space added on that side.
std::string Moved(const std::string& sourceGlyphs, const Layout& from, const Layout& to, int cutTop, int cutLeft) {
  std::string glyphs;
  for (int code = 0; code < 256; ++code) {
    for (int r = 0; r < to.height; ++r) {
      unsigned bits = 0;
      for (int i = 0; i < to.columns; ++i) {
        // With cutTop -1 on 8 rows going to 11, target row 0 asks for row -1 and stays blank, rows
        // 1 to 8 take source rows 0 to 7, and rows 9 and 10 fall past the end. The bit is placed
        // in the target's order, so a change of type mirrors the byte while the picture stays the
        // same.
        if (Ink(sourceGlyphs, from, code, r + cutTop, i + cutLeft)) bits |= to.gl2 ? 1u << i : 0x80u >> i;
      }
      glyphs += static_cast<char>(bits);
    }
  }
  return glyphs;
}

std::string Header(int height, int width, int spacing) {
  // Built from a list of characters rather than a C string, so a spacing of 0 remains a third byte
  // instead of ending the text.
  return {static_cast<char>(height), static_cast<char>(width), static_cast<char>(spacing)};
}

// Action 4 on the first font of `dir` with the answers from the target name on.
std::string Convert(const std::string& answers) { return "key 4\nkey Enter\n" + answers; }

// Runs each conversion through the whole editor in its own directory and compares the complete
// target file with a table computed by Moved. The source must come through unchanged, because
// every target here has another name.
TEST(ConvertTest, WorkedExamples) {
  const std::string gl1 = PatternFont(16, 8, 1, 0xFF);
  const std::string small = PatternFont(8, 8, 1, 0xFF);
  // The mask 0xF8 keeps ink in the five leftmost columns only, to agree with the width of 5.
  const std::string narrow = PatternFont(8, 5, 1, 0xF8);
  // Spacing 4 lets the rejected answers be told apart: a kept value shows as 4, while Enter at the
  // spacing question gives 0.
  const std::string spaced = PatternFont(8, 8, 4, 0xFF);
  const std::string tall = PatternFont(20, 8, 1, 0xFF);
  // The header says 3 but all 8 columns can hold ink, so a conversion that read only the space
  // width would lose pixels and fail.
  const std::string gl2 = PatternFont(8, 3, 1, 0xFF);
  const Layout fixed16{16, 8, false}, fixed8{8, 8, false}, gl2Of8{8, 8, true};
  struct Case {
    const char* what;
    const char* source;
    std::string sourceBytes;
    // The replies in the order they are asked: name, height, width, spacing. An FNT target takes
    // no more than the height, having no header for the other two.
    std::string answers;
    // Names are typed in either case but land on the host in capitals, and a name without an
    // extension takes the type of the source.
    const char* target;  // host name
    std::string header;  // "" for a raw FNT file
    std::string glyphs;
  };
  // The cut on the top or left is half the difference, rounded toward zero, and the remainder goes
  // to the bottom or right. From 16 to 13 rows that is 3 / 2 = 1 on top and 2 below; from 20 to 3
  // it is 17 / 2 = 8, leaving rows 8 to 10. Growing from 8 to 11 gives -3 / 2 = -1, one blank row
  // on top and two below.
  const std::vector<Case> cases = {
      {"Enter three times keeps height and width, spacing 0", "ABC.GL1", gl1, "line XYZ\nline\nline\nline\n", "XYZ.GL1",
       Header(16, 8, 0), gl1.substr(3)},
      {"FNT target: only the height is asked, no header", "ABC.GL1", gl1, "line xyz.fnt\nline 12\n", "XYZ.FNT", "",
       Moved(gl1.substr(3), fixed16, {12, 8, false}, 2, 0)},
      {"16 -> 12 rows cuts 2 on top and 2 below", "ABC.GL1", gl1, "line X\nline 12\nline\nline 1\n", "X.GL1",
       Header(12, 8, 1), Moved(gl1.substr(3), fixed16, {12, 8, false}, 2, 0)},
      {"16 -> 13 rows cuts 1 on top and 2 below", "ABC.GL1", gl1, "line X\nline 13\nline\nline 1\n", "X.GL1",
       Header(13, 8, 1), Moved(gl1.substr(3), fixed16, {13, 8, false}, 1, 0)},
      {"8 -> 11 rows adds 1 on top and 2 below", "ABC.GL1", small, "line X\nline 11\nline\nline 1\n", "X.GL1",
       Header(11, 8, 1), Moved(small.substr(3), fixed8, {11, 8, false}, -1, 0)},
      {"20 -> 3 rows keeps rows 8 to 10", "ABC.GL1", tall, "line X\nline 3\nline\nline 1\n", "X.GL1", Header(3, 8, 1),
       Moved(tall.substr(3), {20, 8, false}, {3, 8, false}, 8, 0)},
      {"width +3 adds 1 column left and 2 right", "ABC.GL1", narrow, "line X\nline\nline 8\nline 1\n", "X.GL1",
       Header(8, 8, 1), Moved(narrow.substr(3), {8, 5, false}, fixed8, 0, -1)},
      {"width -3 cuts 1 column left and 2 right", "ABC.GL1", small, "line X\nline\nline 5\nline 1\n", "X.GL1",
       Header(8, 5, 1), Moved(small.substr(3), fixed8, {8, 5, false}, 0, 1)},
      {"GL2 source with width 5: space width 5, read 8 wide", "ABC.GL2", gl2, "line XYZ.GL2\nline\nline 5\nline 1\n",
       "XYZ.GL2", Header(8, 5, 1), gl2.substr(3)},
      {"GL2 source to GL1: still read 8 wide, mirrored bit order", "ABC.GL2", gl2, "line xyz.gl1\nline\nline 5\nline 1\n",
       "XYZ.GL1", Header(8, 5, 1), Moved(gl2.substr(3), gl2Of8, fixed8, 0, 0)},
      {"GL2 source is centred vertically only", "ABC.GL2", gl2, "line X\nline 12\nline 2\nline 1\n", "X.GL2",
       Header(12, 2, 1), Moved(gl2.substr(3), gl2Of8, {12, 8, true}, -2, 0)},
      {"fixed source to GL2: bit 0 leftmost", "ABC.GL1", small, "line xyz.gl2\nline\nline\nline 1\n", "XYZ.GL2",
       Header(8, 8, 1), Moved(small.substr(3), fixed8, gl2Of8, 0, 0)},
      {"FNT source to GL1 keeps its bitmaps", "R.FNT", gl1.substr(3), "line r.gl1\nline\nline\nline 1\n", "R.GL1",
       Header(16, 8, 1), gl1.substr(3)},
      {"answers out of range keep the old values", "ABC.GL1", spaced, "line X\nline 21\nline 9\nline 11\n", "X.GL1",
       Header(8, 8, 4), spaced.substr(3)},
      {"spacing -1 and height 2 keep the old values", "ABC.GL1", spaced, "line X\nline 2\nline 1\nline -1\n", "X.GL1",
       Header(8, 8, 4), spaced.substr(3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = MakeTempDir("convert");
    WriteBytes(dir / c.source, c.sourceBytes);
    HeadlessRun run = RunHeadless(RunEditor, Convert(c.answers) + "key 0\n", dir);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(ReadBytes(dir / c.source), c.sourceBytes);
    const std::string file = ReadBytes(dir / c.target);
    // Stops here on a missing or short file, since substr below would throw when asked to start
    // past the end.
    ASSERT_EQ(file.size(), c.header.size() + c.glyphs.size());
    EXPECT_EQ(file.substr(0, c.header.size()), c.header);
    EXPECT_TRUE(file.substr(c.header.size()) == c.glyphs);  // large byte strings: no dump
  }
}

// Converts the same source three times without leaving the editor, so each later run also has to
// cope with a font list that has grown by the previous target.
TEST(ConvertTest, OneSessionWritesEachOfTheThreeTypes) {
  const fs::path dir = MakeTempDir("convert_types");
  const std::string source = PatternFont(8, 8, 1, 0xFF);
  WriteBytes(dir / "SRC.GL1", source);
  // The new files come before SRC.GL1 in the sorted list: End picks it.
  const std::string script =
      "key 4\nkey Enter\nline a.fnt\nline\n"
      "key 4\nkey End\nkey Enter\nline b.gl1\nline\nline\nline 1\n"
      "key 4\nkey End\nkey Enter\nline c.gl2\nline\nline\nline 1\n"
      "key 0\n";
  HeadlessRun run = RunHeadless(RunEditor, script, dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(HostNames(dir), (std::vector<std::string>{"A.FNT", "B.GL1", "C.GL2", "SRC.GL1"}));
  EXPECT_TRUE(ReadBytes(dir / "A.FNT") == source.substr(3));
  // Spacing is answered with 1 because Enter would store 0; only then is the GL1 copy equal to its
  // source, header included.
  EXPECT_TRUE(ReadBytes(dir / "B.GL1") == source);
  EXPECT_TRUE(ReadBytes(dir / "C.GL2") == Header(8, 8, 1) + Moved(source.substr(3), {8, 8, false}, {8, 8, true}, 0, 0));
}

// Typing the source's own name, with or without its extension, asks before overwriting. Only a
// small j goes on; a capital J or Enter leaves the file byte for byte as it was.
TEST(ConvertTest, InPlaceOnlyAfterLowerCaseJ) {
  const std::string font = PatternFont(16, 8, 1, 0xFF);
  struct Case {
    const char* typed;
    const char* key;
    bool converted;
  };
  const Case cases[] = {{"abc.gl1", "j", true}, {"ABC", "j", true}, {"abc.gl1", "J", false}, {"ABC", "Enter", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " " + c.key);
    const fs::path dir = MakeTempDir("convert_in_place");
    WriteBytes(dir / "ABC.GL1", font);
    // A refused overwrite never reaches the height, width and spacing questions, so those cases
    // supply no answers for them.
    const std::string answers = c.converted ? "line 12\nline\nline 1\n" : "";
    HeadlessRun run =
        RunHeadless(RunEditor, Convert(std::string("line ") + c.typed + "\nkey " + c.key + "\n" + answers + "key 0\n"), dir);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(HostNames(dir), std::vector<std::string>{"ABC.GL1"});  // no temporary file left
    // Going from 16 to 12 rows in place must cut 2 on top, just as with a separate target, which
    // shows that the source was read before it was replaced.
    const std::string expected =
        c.converted ? Header(12, 8, 1) + Moved(font.substr(3), {16, 8, false}, {12, 8, false}, 2, 0) : font;
    EXPECT_TRUE(ReadBytes(dir / "ABC.GL1") == expected);
  }
}

// The extension alone makes the type, also for a name that holds another one.
TEST(ConvertTest, ANameWithTwoTypesGetsTheTypeOfItsExtension) {
  const fs::path dir = MakeTempDir("convert_two_types");
  WriteBytes(dir / "ABC.GL1", PatternFont(8, 8, 1, 0xFF));
  HeadlessRun run = RunHeadless(RunEditor, Convert("line x.fnt.gl1\nline 8\nline 6\nline 2\nkey 0\n"), dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const std::string out = ReadBytes(dir / "X.FNT.GL1");
  // The header and 256 glyphs of 8 rows make 2051 bytes; a raw FNT file would have 2048.
  EXPECT_EQ(out.size(), 3u + 256 * 8);
  EXPECT_EQ(out.substr(0, 3), Header(8, 6, 2));
}

// Takes the text screen while the height question is still open, then answers with Enter three
// times. The blanks after the expected values make sure that no further digit follows them.
TEST(ConvertTest, DialogueShowsTheFontsValues) {
  const fs::path dir = MakeTempDir("convert_dialogue");
  WriteBytes(dir / "ABC.GL2", PatternFont(12, 3, 1, 0xFF));
  HeadlessRun run = RunHeadless(RunEditor, Convert("line XYZ\n" + edtest::kSettle + "text t.txt\nline\nline\nline\nkey 0\n"), dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const std::vector<std::string> lines = TextLines(dir / "t.txt");
  EXPECT_TRUE(StartsWith(WindowText(lines, 3), "Die Schrift ABC.GL2 wird jetzt umgewandelt.  "));
  EXPECT_TRUE(StartsWith(WindowText(lines, 4), "Bei Konvertierung zwischen den Formaten bitte mit Endung eingeben."));
  EXPECT_TRUE(StartsWith(WindowText(lines, 5), "Neuer Dateiname: XYZ "));
  EXPECT_TRUE(StartsWith(WindowText(lines, 6), machine::Cp437("Höhe der Buchstaben: 12  ")));
  EXPECT_TRUE(StartsWith(WindowText(lines, 7), "Breite des Leerzeichens: 3  "));
  EXPECT_TRUE(StartsWith(WindowText(lines, 8), "Platz zwischen den Buchstaben: 1  "));
  EXPECT_TRUE(StartsWith(WindowText(lines, 9), machine::Cp437("neue Höhe:  ")));
  // The dialogue shows the old spacing of 1, yet Enter stores 0; height and width do keep the
  // values shown.
  EXPECT_EQ(ReadBytes(dir / "XYZ.GL2").substr(0, 3), Header(12, 3, 0));
}

// Each script leaves the dialogue at a different point. A.GL1 sorts first and is the source, so
// B.GL1 is the file at risk, and neither its bytes nor the list of names may change.
TEST(ConvertTest, WaysOutWriteNothing) {
  const struct {
    const char* script;
    const char* target;  // what B.GL1 holds before
  } cases[] = {
      {"key 4\nkey Esc\n", "old"},                   // the font list
      {"key 4\nkey Enter\nline\n", "old"},           // an empty target name
      {"key 4\nkey Enter\nline b\nkey n\n", "old"},  // an existing target, not confirmed
      {"key 4\nkey Enter\nline b\nkey n\n", ""},     // an empty one exists as well
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " over \"" + c.target + "\"");
    const fs::path dir = MakeTempDir("convert_out");
    WriteBytes(dir / "A.GL1", PatternFont(8, 8, 1, 0xFF));
    WriteBytes(dir / "B.GL1", c.target);
    HeadlessRun run = RunHeadless(RunEditor, std::string(c.script) + "key 0\n", dir);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(HostNames(dir), (std::vector<std::string>{"A.GL1", "B.GL1"}));
    EXPECT_EQ(ReadBytes(dir / "B.GL1"), c.target);
  }
}

// One target name is taken by a directory, the other lies in a folder that does not exist. The
// message has to stay up until Space is pressed, after which the menu is back.
TEST(ConvertTest, ATargetThatCannotBeWrittenSaysSoAndWaitsForAKey) {
  const std::string message = machine::Cp437("Datei konnte nicht gespeichert werden!");
  for (const char* target : {"out.gl1", "nodir\\x.gl1"}) {
    SCOPED_TRACE(target);
    const fs::path dir = MakeTempDir("convert_fails");
    fs::create_directory(dir / "OUT.GL1");
    WriteBytes(dir / "ABC.GL1", PatternFont(8, 8, 1, 0xFF));
    HeadlessRun run = RunHeadless(RunEditor, Convert(std::string("line ") + target + "\nline\nline\nline\n") + edtest::kSettle + "pixels f.bin\nkey Space\ntext menu.txt\nkey 0\n", dir);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_TRUE(edtest::ShowsText(edtest::LoadScreen(dir / "f.bin"), 13, 2, message, 12));
    EXPECT_TRUE(StartsWith(WindowText(TextLines(dir / "menu.txt"), 4), "Glyphra-Editor v1.3"));
    // The two lower-case names are the script's own snapshots; anything else would be a leftover
    // of the failed save.
    EXPECT_EQ(HostNames(dir), (std::vector<std::string>{"ABC.GL1", "OUT.GL1", "f.bin", "menu.txt"}));
    EXPECT_TRUE(fs::is_directory(dir / "OUT.GL1"));
  }
}

// A damaged header gives no capture off the screen and no row wider than a byte.
TEST(ConvertTest, DamagedHeadersGiveAFontOfTheQuestionsRange) {
  struct Case {
    std::string source, bytes, target;
  };
  // The damage is a width of 200, a file with no bytes, and files that end after the height byte,
  // once for each of two types.
  const std::vector<Case> cases = {{"WIDE.GL1", Record(8, 200, 1), "OUT.GL1"},
                                   {"EMPTY.GL1", "", "OUT.GL1"},
                                   {"ONE.GL1", "\x08", "OUT.GL1"},
                                   {"ONE.GL2", "\x08", "OUT.GL2"}};
  for (const auto& [source, bytes, target] : cases) {
    SCOPED_TRACE(source + " -> " + target);
    const fs::path dir = MakeTempDir("convert_damaged");
    WriteBytes(dir / source, bytes);
    HeadlessRun run = RunHeadless(RunEditor, Convert("line " + target + "\nline\nline\nline\nkey 0\n"), dir);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const std::string out = ReadBytes(dir / target);
    ASSERT_GE(out.size(), 3u);
    // Read as unsigned because plain char may be signed: a width byte of 200 would become -56 and
    // slip through the upper limit.
    const int outHeight = static_cast<unsigned char>(out[0]), outWidth = static_cast<unsigned char>(out[1]);
    // The limits are those the questions enforce: WorkedExamples has height 2, width 9 and spacing
    // 11 refused.
    EXPECT_GE(outHeight, 3);
    EXPECT_LE(outWidth, 8);
    EXPECT_LE(static_cast<unsigned char>(out[2]), 10);  // spacing
    // The table must fit the height written in the header, so a height of 8 calls for 2051 bytes
    // in all.
    EXPECT_EQ(out.size(), 3 + 256 * static_cast<size_t>(outHeight));
  }
}

}  // namespace
