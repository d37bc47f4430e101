// The recovery copy: a session that ends without saving leaves one, the next
// start asks about it, "j" brings the editing screen back as changed, any
// other key removes it; sessions without changes leave none; a damaged copy
// is removed with one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/recovery.h"
#include "machine/dosfs.h"
#include "tests/editor/editor_test_util.h"
#include "tests/support/bad_fonts.h"
#include "tests/support/editor_script.h"

namespace {

namespace fs = std::filesystem;
using edscript::Cell;
using edscript::Square;
using edtest::kSettle;
using edtest::TextLines;

constexpr int kSwitchedOff = 3;  // the headless host, when the script is used up

std::vector<fs::path> Copies(const fs::path& dir) {
  std::vector<fs::path> copies;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind(".glyphra-recovery-", 0) == 0) copies.push_back(entry.path());
  }
  return copies;
}

std::string InkedFont() { return badfonts::Header(8, 8, 1) + badfonts::Rows(2048); }

// Whether the text screen of `file` shows the question for `name`.
bool Asks(const fs::path& file, const std::string& name) {
  const std::string question = machine::Cp437("Ungesicherte Änderungen an " + name + " gefunden. Wiederherstellen? (j/N)");
  for (const std::string& line : TextLines(file)) {
    if (line.find(question) != std::string::npos) return true;
  }
  return false;
}

bool MenuIn(const fs::path& file) {
  const std::vector<std::string> lines = TextLines(file);
  return lines.size() > 3 && lines[3].find("Glyphra-Editor v1.3") != std::string::npos;
}

// What a session that draws and saves at once writes: the reference.
std::string DrawnAndSaved(const std::string& open, const std::string& drawing, const std::string& savedName,
                          const std::string& font) {
  const fs::path dir = MakeTempDir("recovery_reference");
  if (!font.empty()) WriteBytes(dir / "A.GL1", font);
  const HeadlessRun run = RunHeadless(RunEditor, open + drawing + "key F2\n" + kSettle + "key 0\n", dir);
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  return ReadBytes(dir / savedName);
}

TEST(Recovery, ASessionEndedWithoutSavingIsOfferedAtTheNextStart) {
  const std::string open = "key 3\nkey Enter\nline\n";
  const std::string drawing = edscript::DrawThreeGlyphs();
  const std::string expected = DrawnAndSaved(open, drawing, "A.GL1", InkedFont());
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "j" : "n");
    const fs::path dir = MakeTempDir("recovery");
    WriteBytes(dir / "A.GL1", InkedFont());
    HeadlessRun run = RunHeadless(RunEditor, open + drawing, dir);
    ASSERT_EQ(run.exitCode, kSwitchedOff) << run.stderrText;
    ASSERT_EQ(Copies(dir).size(), 1u);
    EXPECT_EQ(ReadBytes(dir / "A.GL1"), InkedFont());
    // The copy is no DOS file: no search lists it.
    machine::SetCurrentDirectory(dir);
    EXPECT_EQ(machine::DirList("*.*"), std::vector<std::string>{"A.GL1"});

    const std::string answer = yes ? "key j\n" + kSettle + "pixels back.bin\nkey F2\n" : "key n\n";
    run = RunHeadless(RunEditor, kSettle + "text ask.txt\n" + answer + kSettle + "text menu.txt\nkey 0\n", dir);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_TRUE(Asks(dir / "ask.txt", "A.GL1"));
    EXPECT_TRUE(MenuIn(dir / "menu.txt"));
    EXPECT_EQ(ReadBytes(dir / "A.GL1"), yes ? expected : InkedFont());
    EXPECT_TRUE(Copies(dir).empty());
  }
}

// A new font never saved comes back too; the glyph editor open at the end
// gives its grid as it stood; Esc on the recovered screen asks first.
TEST(Recovery, ANewFontAndAnOpenGlyphEditorComeBackAndCancellingAsks) {
  const std::string open = "key 2\nline demo\nline 8\nline 3\nline 1\n";
  const std::string drawing = edscript::DrawThreeGlyphs() + "click " + Cell('C') + "click " + Square(2, 2);
  const std::string expected = DrawnAndSaved(open, drawing + "key Enter\n", "demo.GL2", "");
  const fs::path dir = MakeTempDir("recovery_new");
  HeadlessRun run = RunHeadless(RunEditor, open + drawing, dir);
  ASSERT_EQ(run.exitCode, kSwitchedOff) << run.stderrText;
  ASSERT_EQ(Copies(dir).size(), 1u);
  EXPECT_FALSE(fs::exists(dir / "demo.GL2"));
  // Esc asks; "n" stays; then F2 saves what was drawn.
  run = RunHeadless(RunEditor, "key j\nkey Esc\n" + kSettle + "pixels ask.bin\nkey n\nkey F2\n" + kSettle + "key 0\n", dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(edtest::ShowsText(edtest::LoadScreen(dir / "ask.bin"), 20, 14, machine::Cp437("Änderungen verwerfen? ("), 12));
  EXPECT_EQ(ReadBytes(dir / "demo.GL2"), expected);
  EXPECT_TRUE(Copies(dir).empty());
  // Esc and "j" drop it for good.
  run = RunHeadless(RunEditor, "key 2\nline other\nline 8\nline 3\nline 1\n" + drawing, dir);
  ASSERT_EQ(Copies(dir).size(), 1u);
  run = RunHeadless(RunEditor, "key j\nkey Esc\nkey j\n" + kSettle + "text menu.txt\nkey 0\n", dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(MenuIn(dir / "menu.txt"));
  EXPECT_TRUE(Copies(dir).empty());
  EXPECT_FALSE(fs::exists(dir / "other.GL2"));
  EXPECT_EQ(ReadBytes(dir / "demo.GL2"), expected);
}

// A new font's name may name another file by the next start: its first save
// asks before replacing it, and "n" leads to the name question.
TEST(Recovery, ANewFontReopenedAsksBeforeReplacingAFileOfItsName) {
  const std::string open = "key 2\nline demo\nline 8\nline 3\nline 1\n";
  const std::string drawing = edscript::DrawThreeGlyphs();
  const std::string expected = DrawnAndSaved(open, drawing, "demo.GL2", "");
  const fs::path dir = MakeTempDir("recovery_replace");
  HeadlessRun run = RunHeadless(RunEditor, open + drawing, dir);
  ASSERT_EQ(Copies(dir).size(), 1u);
  WriteBytes(dir / "demo.GL2", InkedFont());  // made meanwhile
  run = RunHeadless(RunEditor, "key j\nkey F2\n" + kSettle + "pixels ask.bin\nkey n\nkey F2\nline other\n" + kSettle + "key 0\n", dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(edtest::ShowsText(edtest::LoadScreen(dir / "ask.bin"), 20, 14, machine::Cp437("Datei überschreiben? (j/N"), 12));
  EXPECT_EQ(ReadBytes(dir / "demo.GL2"), InkedFont());
  EXPECT_EQ(ReadBytes(dir / "other.GL2"), expected);
  EXPECT_TRUE(Copies(dir).empty());
}

// Sessions that change nothing, or whose changes are undone, save, or are
// dropped on purpose, leave no copy, and the next start asks nothing.
TEST(Recovery, NoCopyWithoutUnsavedChanges) {
  const struct {
    const char* what;
    std::string script;
  } cases[] = {
      {"nothing changed", "key 3\nkey Enter\nline\nkey A\nkey Enter\nwait 3\n"},
      {"changed and undone", "key 3\nkey Enter\nline\nkey F4\nwait 1\nkey F6\nwait 3\n"},
      {"saved", "key 3\nkey Enter\nline\nkey F4\nwait 1\nkey F2\nwait 3\n"},
      {"dropped", "key 3\nkey Enter\nline\nkey F4\nwait 1\nkey Esc\nkey j\nwait 3\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = MakeTempDir("no_copy");
    WriteBytes(dir / "A.GL1", InkedFont());
    RunHeadless(RunEditor, c.script, dir);
    EXPECT_TRUE(Copies(dir).empty());
    const HeadlessRun run = RunHeadless(RunEditor, kSettle + "text menu.txt\nkey 0\n", dir);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_TRUE(MenuIn(dir / "menu.txt"));
  }
}

// Several copies are asked one after another; a damaged one is removed with
// one line, and the editor goes on.
TEST(Recovery, SeveralCopiesOneAfterAnotherAndADamagedOneIsRemoved) {
  const fs::path dir = MakeTempDir("recovery_several");
  ed::recovery::Copy copy;
  copy.action = 1;
  copy.fontType = 1;
  copy.cellWidth = 8;
  copy.height = 8;
  copy.width = 8;
  copy.spacing = 1;
  copy.glyphs = std::string(2048, '\0');
  copy.glyphs[65 * 8] = '\x80';
  for (const char* name : {"ONE.FNT", "TWO.FNT"}) {
    copy.fileName = name;
    WriteBytes(dir / ed::recovery::FileNameFor(name), ed::recovery::Encode(copy));
  }
  std::string damaged = ed::recovery::Encode(copy);
  damaged.resize(damaged.size() - 10);
  WriteBytes(dir / ".glyphra-recovery-0", damaged);
  const HeadlessRun run = RunHeadless(
      RunEditor, kSettle + "text damaged.txt\nkey Space\n" + kSettle + "text first.txt\nkey n\n" + kSettle +
                     "text second.txt\nkey j\nkey F2\n" + kSettle + "text menu.txt\nkey 0\n",
      dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const std::string line = machine::Cp437("Eine beschädigte Wiederherstellungskopie wurde entfernt.");
  bool shown = false;
  for (const std::string& l : TextLines(dir / "damaged.txt")) shown = shown || l.find(line) != std::string::npos;
  EXPECT_TRUE(shown);
  const bool oneFirst = Asks(dir / "first.txt", "ONE.FNT");
  EXPECT_TRUE(oneFirst ? Asks(dir / "second.txt", "TWO.FNT") : Asks(dir / "first.txt", "TWO.FNT"));
  EXPECT_TRUE(MenuIn(dir / "menu.txt"));
  EXPECT_TRUE(Copies(dir).empty());
  const std::string saved = ReadBytes(dir / (oneFirst ? "TWO.FNT" : "ONE.FNT"));
  EXPECT_EQ(saved, copy.glyphs);
}

TEST(Recovery, DamagedCopiesAreRefused) {
  ed::recovery::Copy copy;
  copy.action = 2;
  copy.fontType = 2;
  copy.cellWidth = 8;
  copy.height = 3;
  copy.width = 20;
  copy.spacing = 10;
  copy.fileName = "a b.GL2";
  copy.glyphs = badfonts::Rows(768);
  const std::string good = ed::recovery::Encode(copy);
  const auto decoded = ed::recovery::Decode(good);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->fileName, copy.fileName);
  EXPECT_EQ(decoded->glyphs, copy.glyphs);
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string bytes = good;
    bytes.replace(bytes.find(from), from.size(), to);
    return bytes;
  };
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() - 1)},
      {"longer", good + "x"},
      {"another magic", replaced("GLYPHRA", "GLYPHRB")},
      {"action 4", replaced("2 2 8 3", "4 2 8 3")},
      {"height 21", replaced("2 2 8 3", "2 2 8 21")},
      {"a leading zero", replaced("2 2 8 3", "2 2 08 3")},
      {"cell width 9", replaced("2 2 8 3", "2 2 9 3")},
      {"no name", replaced("\n7\na b.GL2\n", "\n0\n\n")},
      {"name length wrong", replaced("\n7\n", "\n6\n")},
      {"no end mark", replaced("ENDE", "ENDX")},
  };
  for (const auto& c : cases) EXPECT_FALSE(ed::recovery::Decode(c.bytes)) << c.what;
}

}  // namespace
