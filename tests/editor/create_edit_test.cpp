// Menu actions 1 to 3 run headless through the whole editor: the dialogues,
// the name rules, the files they write, and the fonts they refuse.
#include <gtest/gtest.h>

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

// Drives the complete editor with typed scripts and judges it by the files it leaves behind and by
// the text or pixel dumps a script takes on the way. A test fills a temporary directory, passes it
// with the script to this helper, and asserts exit code 0 before it looks at results. Scripts are
// positional: each key or line answers whatever prompt is open at that moment, so a dialogue with
// one question more or less shifts all later answers. Dumps land in the same directory as the
// fonts and are read back from there. Scripts end with key 0 in the main menu.
HeadlessRun RunEditorIn(const fs::path& dir, const std::string& script) { return RunHeadless(RunEditor, script, dir); }

// Without a typed extension the name keeps its case and gains an upper-case one; action 1 then
// asks for the format. A typed extension settles the format, so that question is skipped, and
// action 1 turns the whole name into capitals while action 2 leaves it as typed.
TEST(CreateFontTest, NameRulesAndAnswersOfActions1And2) {
  struct Case {
    const char* menuKey;
    const char* typed;
    std::string answers;  // after the name, up to the editing screen
    const char* hostName;
    std::string header;  // "" for a raw FNT file
    // 256 glyphs of one byte per row, plus three header bytes unless raw: height 16 gives 4096 or
    // 4099, height 3 gives 3 + 768 = 771.
    size_t size;
  };
  // Headers hold height, width and spacing. Empty answers give 16, 8, 0 in action 1 and 16, 3, 0
  // in action 2. Answers out of range are replaced too, but spacing 11 becomes 1, not the 0 of an
  // empty answer. Width 20 and spacing 10 are still accepted in action 2, width 21 falls back to
  // 3. The explicit length 3 keeps zero bytes in the expected string.
  const std::vector<Case> cases = {
      {"1", "abc", "key J\nline\n", "abc.FNT", "", 4096},  // J, height 16, no width or spacing asked
      {"1", "abc", "key Enter\nline 8\n", "abc.FNT", "", 2048},
      {"1", "abc", "key N\nline 8\n", "abc.FNT", "", 2048},  // only "n" says no
      {"1", "abc", "key n\nline\nline\nline\n", "abc.GL1", std::string("\x10\x08\x00", 3), 4099},
      {"1", "abc.gl1", "line 8\nline 5\nline 2\n", "ABC.GL1", std::string("\x08\x05\x02", 3), 2051},
      {"1", "abc.fnt", "line 8\n", "ABC.FNT", "", 2048},
      {"1", "wide", "key n\nline 21\nline 9\nline 11\n", "wide.GL1", std::string("\x10\x08\x01", 3), 4099},
      {"2", "abc", "line\nline\nline\n", "abc.GL2", std::string("\x10\x03\x00", 3), 4099},
      {"2", "abc.gl2", "line 8\nline 20\nline 10\n", "abc.gl2", std::string("\x08\x14\x0A", 3), 2051},
      {"2", "COPY", "line 3\nline 21\nline 0\n", "COPY.GL2", std::string("\x03\x03\x00", 3), 771},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.menuKey) + " " + c.typed + " -> " + c.hostName);
    const fs::path dir = MakeTempDir("create_font");
    HeadlessRun run = RunEditorIn(dir, std::string("key ") + c.menuKey + "\nline " + c.typed + "\n" + c.answers + "key F2\nkey 0\n");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    // The comparison covers the whole directory, so a stray second file or a different case in the
    // name fails. A dump taken in this script would break it.
    ASSERT_EQ(HostNames(dir), std::vector<std::string>{c.hostName});
    const std::string file = ReadBytes(dir / c.hostName);
    EXPECT_EQ(file.size(), c.size);
    // For a raw file this compares two empty strings; there the size check is what shows that no
    // header was written.
    EXPECT_EQ(file.substr(0, c.header.size()), c.header);
    EXPECT_EQ(file.find_first_not_of('\0', c.header.size()), std::string::npos);  // all glyphs blank
  }
}

TEST(CreateFontTest, ExistingTargetIsOverwrittenOnlyAfterLowerCaseJ) {
  struct Case {
    const char* menuKey;
    const char* existing;
    const char* question;
    const char* key;
    bool overwritten;
  };
  const Case cases[] = {
      {"1", "abc.FNT", "Soll die bereits existierende Datei überschrieben werden? (j/N)", "J", false},
      {"1", "abc.FNT", "Soll die bereits existierende Datei überschrieben werden? (j/N)", "Enter", false},
      {"1", "abc.FNT", "Soll die bereits existierende Datei überschrieben werden? (j/N)", "j", true},
      {"2", "abc.GL2", "Soll diese Datei überschrieben werden? (j/N)", "J", false},
      {"2", "abc.GL2", "Soll diese Datei überschrieben werden? (j/N)", "j", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.menuKey) + " " + c.key);
    const fs::path dir = MakeTempDir("overwrite");
    // The old file has the size of an 8-row font, but its 0x11 filler can't be mistaken for the
    // blank font that a confirmed overwrite saves.
    const std::string old(c.menuKey[0] == '1' ? 2048 : 2051, '\x11');
    WriteBytes(dir / c.existing, old);
    // Action 1 needs the extra J to choose the raw format, which makes abc.FNT the target. The
    // dump comes before the answer, while the question is still on the screen.
    std::string script = std::string("key ") + c.menuKey + "\nline abc\n" + (c.menuKey[0] == '1' ? "key J\n" : "") +
                         "text q.txt\nkey " + c.key + "\n";
    // Dimensions are asked only after consent: height alone for a raw font, height, width and
    // spacing for GL2. A refusal leads back to the menu, where the final key 0 must arrive next.
    script += c.overwritten ? (c.menuKey[0] == '1' ? "line 8\n" : "line 8\nline\nline\n") + std::string("key F2\n") : "";
    HeadlessRun run = RunEditorIn(dir, script + "key 0\n");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    // Listing, empty line, notice, name (and format question), then the question.
    const std::vector<std::string> lines = TextLines(dir / "q.txt");
    // The format question takes a row of its own, which pushes the overwrite question in action 1
    // from row 7 to row 8.
    const int row = c.menuKey[0] == '1' ? 8 : 7;
    EXPECT_TRUE(StartsWith(WindowText(lines, row), machine::Cp437(c.question))) << WindowText(lines, row);
    const std::string now = ReadBytes(dir / c.existing);
    if (c.overwritten) {
      // A GL2 file starts with three header bytes that aren't zero throughout, so the search for
      // ink begins behind them.
      EXPECT_EQ(now.find_first_not_of('\0', c.menuKey[0] == '1' ? 0 : 3), std::string::npos);
    } else {
      EXPECT_EQ(now, old);
    }
  }
}

TEST(CreateFontTest, ExistingFontsAreListedFirst) {
  const fs::path empty = MakeTempDir("list_none");
  // An empty line at the name prompt drops the dialogue and returns to the menu, so one run can
  // visit all three actions.
  HeadlessRun none = RunEditorIn(empty, "key 1\ntext t.txt\nline\nkey 2\ntext u.txt\nline\nkey 3\ntext v.txt\nkey 0\n");
  ASSERT_EQ(none.exitCode, 0) << none.stderrText;
  // With nothing to list, the prompt moves up to row 3, where the listing would otherwise start.
  EXPECT_TRUE(StartsWith(WindowText(TextLines(empty / "t.txt"), 3), "Geben Sie einen neuen Dateinamen ein: "));
  EXPECT_TRUE(StartsWith(WindowText(TextLines(empty / "u.txt"), 3), "Geben Sie einen neuen Dateinamen ein: "));
  // Action 3 without a font returns to the menu at once.
  EXPECT_TRUE(StartsWith(WindowText(TextLines(empty / "v.txt"), 4), "Glyphra-Editor v1.3"));

  const fs::path dir = MakeTempDir("list_some");
  // The lower-case name, written first, shows that the listing is in capitals and sorted by name,
  // not by order of creation.
  WriteBytes(dir / "b.gl1", Record(8, 5, 1));
  WriteBytes(dir / "A.FNT", std::string(2048, '\0'));
  WriteBytes(dir / "C.GL2", Record(8, 3, 1));
  WriteBytes(dir / "D.TXT", "text");
  HeadlessRun some = RunEditorIn(dir, "key 1\ntext t.txt\nline\nkey 2\ntext u.txt\nline\nkey 0\n");
  ASSERT_EQ(some.exitCode, 0) << some.stderrText;
  const std::vector<std::string> t = TextLines(dir / "t.txt");
  // Names are padded to 14 columns. Action 1 lists all three font types, whereas action 2, checked
  // further down, lists GL2 files only.
  EXPECT_TRUE(StartsWith(WindowText(t, 3), "A.FNT         B.GL1         C.GL2 "));
  EXPECT_EQ(WindowText(t, 3).find("D.TXT"), std::string::npos);
  EXPECT_TRUE(StartsWith(WindowText(t, 5), "Diese Dateien existieren bereits."));
  EXPECT_TRUE(StartsWith(WindowText(t, 6), "Geben Sie einen neuen Dateinamen ein: "));
  const std::vector<std::string> u = TextLines(dir / "u.txt");
  EXPECT_TRUE(StartsWith(WindowText(u, 3), "C.GL2 "));
  EXPECT_EQ(WindowText(u, 3).find("A.FNT"), std::string::npos);
}

// A font with some ink in every glyph, in the cell width of its type.
std::string PatternFont(int height, int width, int spacing, uint8_t mask) {
  std::string font = Record(height, width, spacing);
  for (int code = 0; code < 256; ++code) {
    // The mask removes ink outside the cell: for code 200, row 3, the sum 1439 is cut to 0x9F, and
    // mask 0xF8 leaves 0x98, the upper five bits for a GL1 font 5 wide.
    for (int r = 0; r < height; ++r) SetRow(font, code, r, static_cast<uint8_t>((code * 7 + r * 13) & mask));
  }
  return font;
}

TEST(EditFontFileTest, OpenAndSaveGivesTheSameBytes) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Keeps the header and the first 100 of 2048 glyph bytes; the marked byte at 50 lies within the
  // part that survives.
  std::string truncated = Record(8, 8, 1).substr(0, 103);
  truncated[50] = '\x42';
  // Raw fonts are made by dropping the three header bytes with substr(3).
  const std::vector<Case> cases = {
      {"ABC.GL2", PatternFont(16, 4, 1, 0xFF)},
      {"WIDE.GL2", PatternFont(8, 30, 2, 0xFF)},  // a space width above 8 fits: cells stay 8 wide
      {"R.FNT", PatternFont(16, 8, 1, 0xFF).substr(3)},
      {"ONE.FNT", PatternFont(1, 8, 1, 0xFF).substr(3)},  // 1 row: drawn although the record is short
      {"N.GL1", PatternFont(20, 5, 0, 0xF8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = MakeTempDir("open_save");
    WriteBytes(dir / c.name, c.bytes);
    // Enter picks the only font in the list, and the empty line keeps its name as the target.
    HeadlessRun run = RunEditorIn(dir, "key 3\nkey Enter\nline\nkey F2\nkey 0\n");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(ReadBytes(dir / c.name), c.bytes);
  }
  // A cut file shows what it has; the rest is saved blank at full length.
  const fs::path dir = MakeTempDir("open_cut");
  WriteBytes(dir / "CUT.GL1", truncated);
  HeadlessRun run = RunEditorIn(dir, "key 3\nkey Enter\nline\nkey F2\nkey 0\n");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  // The expected file has the full 2051 bytes: the original header, the one marked byte, and zeros
  // wherever the cut file had nothing.
  std::string expected = Record(8, 8, 1);
  expected[50] = '\x42';
  EXPECT_EQ(ReadBytes(dir / "CUT.GL1"), expected);
}

TEST(EditFontFileTest, TargetNameOfAction3) {
  struct Case {
    const char* answer;
    const char* hostName;
  };
  // A bare name takes the extension of the opened font and keeps its typed case.
  const Case cases[] = {
      {"COPY", "COPY.GL2"},
      {"copy", "copy.GL2"},
      {"", "ABC.GL2"},  // Enter: saved over the chosen font, without a question
  };
  const std::string font = PatternFont(8, 3, 1, 0xFF);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const fs::path dir = MakeTempDir("edit_target");
    WriteBytes(dir / "ABC.GL2", font);
    // F4 inverts every glyph, so the saved file differs from the source.
    HeadlessRun run = RunEditorIn(dir, std::string("key 3\nkey Enter\nline ") + c.answer + "\nkey F4\nkey F2\nkey 0\n");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    std::string inverted = font;
    // Starts at 3 because inverting must leave the header alone. All eight bits of a row flip
    // although the font's width is 3, since GL2 cells are 8 wide.
    for (size_t i = 3; i < inverted.size(); ++i) inverted[i] = static_cast<char>(~inverted[i]);
    EXPECT_EQ(ReadBytes(dir / c.hostName), inverted);
    // Saving under another name must not touch the font that was opened.
    if (std::string(c.hostName) != "ABC.GL2") {
      EXPECT_EQ(ReadBytes(dir / "ABC.GL2"), font);
    }
  }
}

TEST(EditFontFileTest, FontsThatDoNotFitTheScreenAreRefused) {
  const std::string message = machine::Cp437("Diese Schrift passt nicht in den Editor (bis 20 hoch, bis 8 breit).");
  // One row above the limit of 20; the next two fonts lie just outside the width range of 1 to 8.
  std::string tall = Record(21, 8, 1);
  std::string wide = Record(16, 9, 1);
  std::string narrow = Record(16, 0, 1);
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"TALL.GL1", tall}, {"WIDE.GL1", wide}, {"NARROW.GL1", narrow}, {"TALL.GL2", Record(24, 3, 1)}, {"EMPTY.GL1", ""}, {"TWO.GL1", "\x10\x08"}, {"BIG.FNT", std::string(8192, '\0')},  // read as a header of 0 rows
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    const fs::path dir = MakeTempDir("refused");
    WriteBytes(dir / name, bytes);
    // Refused before the name question, on the list's last row: the list stays readable.
    HeadlessRun run = RunEditorIn(dir, "key 3\nkey Enter\n" + edtest::kSettle + "text t.txt\nkey Space\ntext menu.txt\nkey 0\n");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const std::vector<std::string> shown = TextLines(dir / "t.txt");
    // Stops the test here if the dump is short, because the checks below index rows 2 and 22
    // directly.
    ASSERT_EQ(shown.size(), 25u);
    EXPECT_NE(shown[22].find(message), std::string::npos);
    EXPECT_NE(shown[2].find(machine::Cp437("Schrift           Höhe")), std::string::npos);
    EXPECT_EQ(shown[22].find("Neuer Dateiname"), std::string::npos);
    EXPECT_TRUE(StartsWith(WindowText(TextLines(dir / "menu.txt"), 4), "Glyphra-Editor v1.3"));
    EXPECT_EQ(ReadBytes(dir / name), bytes);
    for (const char* out : {"OUT.GL1", "OUT.GL2", "OUT.FNT"}) EXPECT_TRUE(edtest::FindFile(dir, out).empty());
  }
}

TEST(EditFontFileTest, AFailedSaveSaysSoAndWaitsForAKey) {
  const fs::path dir = MakeTempDir("save_fails");
  // A directory with the target's name makes the save fail. The typed sub.gl1 becomes SUB.GL1, and
  // no overwrite question appears for it, so the height answer follows the name directly.
  fs::create_directory(dir / "SUB.GL1");
  // After the key the unchanged editing screen is back; Esc leaves it at once.
  HeadlessRun run = RunEditorIn(dir, "key 1\nline sub.gl1\nline 8\nline\nline\nkey F2\n" + edtest::kSettle + "pixels f.bin\nkey Space\n" +
                                         edtest::kSettle + "pixels back.bin\nkey Esc\n" + edtest::kSettle +
                                         "text menu.txt\n"
                                         "key 1\nline nodir\\x.gl1\nline 8\nline\nline\nkey F2\n" +
                                         edtest::kSettle + "pixels g.bin\nkey Space\nkey Esc\nkey 0\n");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const std::string message = machine::Cp437("Datei konnte nicht gespeichert werden!");
  EXPECT_TRUE(edtest::ShowsText(edtest::LoadScreen(dir / "f.bin"), 13, 2, message, 12));
  // The title in its usual colour shows that the editing screen was redrawn over the message.
  EXPECT_TRUE(edtest::ShowsText(edtest::LoadScreen(dir / "back.bin"), 20, 15, "Glyphra-Edit \xFA\xFA\xFA\xFA Ixo/TR", 10));
  // The second failure has another cause, a target folder that doesn't exist, but must give the
  // same message in the same place.
  EXPECT_TRUE(edtest::ShowsText(edtest::LoadScreen(dir / "g.bin"), 13, 2, message, 12));
  EXPECT_TRUE(StartsWith(WindowText(TextLines(dir / "menu.txt"), 4), "Glyphra-Editor v1.3"));
  EXPECT_TRUE(fs::is_directory(dir / "SUB.GL1"));
}

}  // namespace
