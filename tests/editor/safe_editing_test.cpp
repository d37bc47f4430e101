// The editor never loses a font: failed saves keep the work on the editing
// screen, fonts that cannot be read are refused before anything is asked,
// another font is only replaced on "j", and cancelling or closing the window
// asks before it drops changed glyphs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "base/cp437.h"
#include "tests/editor/editor_test_util.h"
#include "tests/support/bad_fonts.h"

namespace {

namespace fs = std::filesystem;
using edtest::kSettle;
using edtest::LoadScreen;
using edtest::ShowsText;
using edtest::TextLines;

const std::string kTitle = "Glyphra-Edit \xFA\xFA\xFA\xFA Ixo/TR";
const std::string kSaveFailed = machine::Cp437("Datei konnte nicht gespeichert werden!");
const std::string kDropQuestion = machine::Cp437("Änderungen verwerfen? (j/N)");

// A 16-row, 8-wide GL1 font with ink in every glyph.
std::string InkedFont() { return badfonts::Header(16, 8, 1) + badfonts::Rows(4096); }

// The same glyphs inverted (F4 on the editing screen).
std::string Inverted(std::string font, size_t header) {
  for (size_t i = header; i < font.size(); ++i) font[i] = static_cast<char>(~font[i]);
  return font;
}

// The drop question from text column 14: its closing bracket stands in
// column 40, beside the frame, which must stay whole on every side.
bool ShowsDropQuestion(const edtest::Screen& screen) {
  bool frameWhole = true;
  for (int x = 0; x < 320; ++x) frameWhole = frameWhole && screen.At(x, 0) == 2 && screen.At(x, 199) == 2;
  for (int y = 0; y < 200; ++y) frameWhole = frameWhole && screen.At(0, y) == 2 && screen.At(319, y) == 2;
  edtest::Screen withoutFrame = screen;
  for (int y = 8 * 19; y < 8 * 20; ++y) withoutFrame.bytes[static_cast<size_t>(320 * y + 319)] = 0;
  return frameWhole && ShowsText(withoutFrame, 20, 14, kDropQuestion, 12);
}

bool MenuIn(const fs::path& textFile) {
  const std::vector<std::string> lines = TextLines(textFile);
  return lines.size() > 3 && lines[3].find("Glyphra-Editor v1.3") != std::string::npos;
}

// A failed save: the message, then the editing screen as it was before F2
// (no yellow marks); the next F2 asks for a name on that screen, and the
// answer takes the edited glyphs. The file that could not be written keeps
// every byte.
TEST(SafeEditing, AFailedSaveGoesBackToTheEditingScreenAndSavesUnderAnotherName) {
  const struct {
    const char* what;
    std::string target;  // the answer to "Neuer Dateiname oder Enter: "
    std::string newName;
    const char* written;  // the host file the second save writes
    size_t header;        // of that file
    bool sizeLimit;       // screens are not saved then: they would not fit under it
  } cases[] = {
      {"file size limit, own name", "line\n", "ABD.FNT", "ABD.FNT", 0, true},
      {"a folder in the way", "line sub\n", "abd", "abd.GL1", 3, false},
      {"a file where the folder should be", "line plain.txt\\a.gl1\n", "ABD.GL1", "ABD.GL1", 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = MakeTempDir("failed_save");
    WriteBytes(dir / "A.GL1", InkedFont());
    WriteBytes(dir / "PLAIN.TXT", "plain");
    fs::create_directory(dir / "SUB.GL1");
    const auto pixels = [&](const char* file) { return c.sizeLimit ? std::string() : kSettle + "pixels " + file + "\n"; };
    const std::string script = "key 3\nkey Enter\n" + c.target + "key F4\n" + pixels("edited.bin") + "key F2\n" +
                               pixels("failed.bin") + "key Space\n" + pixels("back.bin") + "key F2\n" + pixels("ask.bin") +
                               "line " + c.newName + "\n" + kSettle + "text menu.txt\nkey 0\n";
    HeadlessRun run;
    {
      edtest::FileSizeLimit limit(c.sizeLimit ? 4098 : RLIM_INFINITY);  // a GL1 of 16 rows needs 4099 bytes
      ASSERT_TRUE(limit.ok());
      run = RunHeadless(RunEditor, script, dir);
    }
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    if (!c.sizeLimit) {
      EXPECT_TRUE(ShowsText(LoadScreen(dir / "failed.bin"), 13, 2, kSaveFailed, 12));
      EXPECT_EQ(LoadScreen(dir / "back.bin").bytes, LoadScreen(dir / "edited.bin").bytes);
      EXPECT_TRUE(ShowsText(LoadScreen(dir / "ask.bin"), 20, 15, "Neuer Name: ", 12));
    }
    EXPECT_TRUE(MenuIn(dir / "menu.txt"));
    EXPECT_EQ(ReadBytes(dir / "A.GL1"), InkedFont());
    EXPECT_EQ(ReadBytes(dir / "PLAIN.TXT"), "plain");
    EXPECT_TRUE(fs::is_empty(dir / "SUB.GL1"));
    EXPECT_EQ(ReadBytes(dir / c.written), Inverted(InkedFont(), 3).substr(3 - c.header));
  }
}

// Esc on the name question goes back to the editing screen with the title;
// Enter on an empty answer tries the old name again; another existing font
// is only replaced on "j".
TEST(SafeEditing, TheNameQuestionAfterAFailedSave) {
  const fs::path dir = MakeTempDir("name_question");
  const std::string other = badfonts::Header(8, 8, 1) + std::string(2048, '\x3C');
  WriteBytes(dir / "A.GL1", InkedFont());
  WriteBytes(dir / "OTHER.GL1", other);
  fs::create_directory(dir / "SUB.GL1");
  const std::string script = "key 3\nkey Enter\nline sub\nkey F4\n" + kSettle + "pixels edited.bin\nkey F2\nkey Space\nkey F2\n" +
                             "type xy\nkey Backspace\nkey Esc\n" + kSettle + "pixels esc.bin\nkey F2\nline\n" + kSettle +
                             "pixels again.bin\nkey Space\nkey F2\nline other\n" + kSettle + "pixels overwrite.bin\nkey n\n" +
                             kSettle + "pixels kept.bin\nkey F2\nline other\nkey j\n" + kSettle + "text menu.txt\nkey 0\n";
  const HeadlessRun run = RunHeadless(RunEditor, script, dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(LoadScreen(dir / "esc.bin").bytes, LoadScreen(dir / "edited.bin").bytes);
  EXPECT_TRUE(ShowsText(LoadScreen(dir / "esc.bin"), 20, 15, kTitle, 10));
  EXPECT_TRUE(ShowsText(LoadScreen(dir / "again.bin"), 13, 2, kSaveFailed, 12));
  EXPECT_TRUE(ShowsText(LoadScreen(dir / "overwrite.bin"), 20, 14, machine::Cp437("Datei überschreiben? (j/N)"), 12));
  EXPECT_EQ(LoadScreen(dir / "kept.bin").bytes, LoadScreen(dir / "edited.bin").bytes);
  EXPECT_TRUE(MenuIn(dir / "menu.txt"));
  EXPECT_EQ(ReadBytes(dir / "OTHER.GL1"), Inverted(InkedFont(), 3));
}

// The name typed after a failed save is taken whole: a name longer than
// the field scrolls in it behind a "«" and is written as typed.
TEST(SafeEditing, ALongNameAfterAFailedSaveIsTakenWhole) {
  const fs::path dir = MakeTempDir("long_name");
  const std::string norm = badfonts::Rows(4096);
  WriteBytes(dir / "A.FNT", norm);
  fs::create_directory(dir / "SUB.FNT");
  fs::create_directory(dir / "tmp");
  const std::string script = "key 3\nkey Enter\nline sub\nkey F4\nkey F2\nkey Space\nkey F2\ntype tmp\\E3COPY.FNT\n" +
                             kSettle + "pixels field.bin\nkey Enter\n" + kSettle + "text menu.txt\nkey 0\n";
  const HeadlessRun run = RunHeadless(RunEditor, script, dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(ShowsText(LoadScreen(dir / "field.bin"), 20, 15, "Neuer Name: \xAE" "p\\E3COPY.FNT", 12));
  EXPECT_TRUE(MenuIn(dir / "menu.txt"));
  EXPECT_EQ(ReadBytes(dir / "tmp" / "E3COPY.FNT"), Inverted(norm, 0));
  EXPECT_FALSE(fs::exists(dir / "tmp" / "E3COPY.FN"));
}

// A font that cannot be read is refused by actions 3 to 6 before any
// question, with a line on the font list's last row; nothing is written.
TEST(SafeEditing, AnUnreadableFontIsRefusedBeforeAnyQuestion) {
  const std::string norm = badfonts::Rows(4096);  // NORM16.FNT
  const struct {
    const char* action;
    std::string keys;  // up to the choice of the unreadable font
  } cases[] = {
      {"edit", "key 3\nkey Down\nkey Enter\n"},
      {"convert", "key 4\nkey Down\nkey Enter\n"},
      {"test", "key 5\nkey Down\nkey Enter\n"},
      {"compare, first font", "key 6\nkey Down\nkey Enter\n"},
      {"compare, second font", "key 6\nkey Enter\nkey Down\nkey Enter\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    const fs::path dir = MakeTempDir("unreadable");
    WriteBytes(dir / "A.GL1", InkedFont());
    WriteBytes(dir / "NORM16.FNT", norm);
    HeadlessRun run;
    {
      edtest::ReadDenied::Deny(dir / "NORM16.FNT");
      edtest::ReadDenied denied(dir);
      if (std::ifstream(dir / "NORM16.FNT").good()) GTEST_SKIP() << "this process cannot give up its right to read";
      // Were the font read, the answers would convert it in place.
      run = RunHeadless(RunEditor, c.keys + kSettle + "text t.txt\nkey Space\n" + kSettle + "text menu.txt\nkey 0\n", dir);
    }
    fs::permissions(dir / "NORM16.FNT", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const std::vector<std::string> shown = TextLines(dir / "t.txt");
    ASSERT_EQ(shown.size(), 25u);
    EXPECT_NE(shown[22].find("Die Schrift NORM16.FNT kann nicht gelesen werden."), std::string::npos);
    EXPECT_NE(shown[2].find("Schrift"), std::string::npos);  // the list's header is still there
    EXPECT_TRUE(MenuIn(dir / "menu.txt"));
    EXPECT_EQ(ReadBytes(dir / "NORM16.FNT"), norm);
    EXPECT_EQ(edtest::HostNames(dir), (std::vector<std::string>{"A.GL1", "NORM16.FNT", "menu.txt", "t.txt"}));
  }
}

// Action 3 saving onto another existing font asks first; its own name, in
// any case, does not.
TEST(SafeEditing, EditingOntoAnotherExistingFontAsks) {
  const std::string norm = badfonts::Header(16, 8, 1) + std::string(4096, '\x18');
  const struct {
    const char* what;
    std::string keys;  // after the name
    bool normReplaced, kraxReplaced;
  } cases[] = {
      {"other name, j", "line NORM16\nkey j\nkey F4\nkey F2\n", true, false},
      {"other name, n", "line NORM16\nkey n\n", false, false},
      {"other name, Enter", "line NORM16\nkey Enter\n", false, false},
      {"other name, J", "line norm16.gl1\nkey J\n", false, false},
      {"own name in lower case", "line krax16\nkey F4\nkey F2\n", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = MakeTempDir("overwrite");
    WriteBytes(dir / "KRAX16.GL1", InkedFont());
    WriteBytes(dir / "NORM16.GL1", norm);
    const HeadlessRun run = RunHeadless(RunEditor, "key 3\nkey Enter\n" + c.keys + kSettle + "text menu.txt\nkey 0\n", dir);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_TRUE(MenuIn(dir / "menu.txt"));
    EXPECT_EQ(ReadBytes(dir / "NORM16.GL1"), c.normReplaced ? Inverted(InkedFont(), 3) : norm);
    EXPECT_EQ(ReadBytes(dir / "KRAX16.GL1"), c.kraxReplaced ? Inverted(InkedFont(), 3) : InkedFont());
  }
}

// Cancelling an editing screen whose glyphs changed asks; only "j" drops the
// work. An unchanged screen, or one changed and changed back, cancels at once.
TEST(SafeEditing, CancellingChangedGlyphsAsksFirst) {
  const std::string cancelButton = "click 260 188\n";
  const struct {
    const char* what;
    std::string script;  // on the editing screen of A.GL1, saved as OUT.GL1
    bool asked;
    bool saved;  // OUT.GL1 written with the inverted glyphs
  } cases[] = {
      {"Esc, unchanged", "key Esc\n", false, false},
      {"F4 twice, Esc", "key F4\nkey F4\nkey Esc\n", false, false},
      {"F4, Esc, j", "key F4\nkey Esc\n" + kSettle + "pixels q.bin\nkey j\n", true, false},
      {"F4, F10, j", "key F4\nkey F10\n" + kSettle + "pixels q.bin\nkey j\n", true, false},
      {"F4, cancel button, j", "key F4\n" + cancelButton + kSettle + "pixels q.bin\nkey j\n", true, false},
      {"F4, Esc, n, F2", "key F4\nkey Esc\n" + kSettle + "pixels q.bin\nkey n\n" + kSettle + "pixels t.bin\nkey F2\n", true, true},
      {"F4, Esc, J, F2", "key F4\nkey Esc\n" + kSettle + "pixels q.bin\nkey J\n" + kSettle + "pixels t.bin\nkey F2\n", true, true},
      {"F4, cancel button, Enter, F2", "key F4\n" + cancelButton + kSettle + "pixels q.bin\nkey Enter\n" + kSettle + "pixels t.bin\nkey F2\n", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = MakeTempDir("cancel");
    WriteBytes(dir / "A.GL1", InkedFont());
    const HeadlessRun run = RunHeadless(RunEditor, "key 3\nkey Enter\nline out\n" + c.script + kSettle + "text menu.txt\nkey 0\n", dir);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_TRUE(MenuIn(dir / "menu.txt"));
    if (c.asked) {
      EXPECT_TRUE(ShowsDropQuestion(LoadScreen(dir / "q.bin")));
    }
    if (c.saved) {
      EXPECT_TRUE(ShowsText(LoadScreen(dir / "t.bin"), 20, 15, kTitle, 10));
    }
    EXPECT_EQ(edtest::ReadDosFile(dir, "OUT.GL1"), c.saved ? Inverted(InkedFont(), 3) : "");
    EXPECT_EQ(ReadBytes(dir / "A.GL1"), InkedFont());
  }
}

// Closing the window (the headless `close`) on an editing screen with changes
// is cancelling with the same question: "j" ends the program, any other key
// goes on editing. Anywhere else, or on an unchanged screen, the editor ends
// at once.
TEST(SafeEditing, ClosingTheWindowAsksWhileTheScreenHoldsChanges) {
  const struct {
    const char* what;
    std::string script;
    bool asked, saved;
  } cases[] = {
      {"in the menu", "close\n", false, false},
      {"unchanged editing screen", "key 3\nkey Enter\nline out\nclose\n", false, false},
      {"changed, j", "key 3\nkey Enter\nline out\nkey F4\nclose\n" + kSettle + "pixels q.bin\nkey j\n", true, false},
      {"changed, n, then F2", "key 3\nkey Enter\nline out\nkey F4\nclose\n" + kSettle + "pixels q.bin\nkey n\nkey F2\nkey 0\n", true, true},
      {"in the glyph editor, j", "key 3\nkey Enter\nline out\nkey F4\nkey A\nclose\n" + kSettle + "pixels q.bin\nkey j\n", true, false},
      {"after a failed save, j", "key 3\nkey Enter\nline sub\nkey F4\nkey F2\nkey Space\nclose\n" + kSettle + "pixels q.bin\nkey j\n", true, false},
      // Questions, messages and the key help give way to the request.
      {"at the save failure, j", "key 3\nkey Enter\nline sub\nkey F4\nkey F2\nclose\n" + kSettle + "pixels q.bin\nkey j\n", true, false},
      {"at the new name, j", "key 3\nkey Enter\nline sub\nkey F4\nkey F2\nkey Space\nkey F2\ntype ab\nclose\n" + kSettle + "pixels q.bin\nkey j\n", true, false},
      {"in the key help, j", "key 3\nkey Enter\nline out\nkey F4\nkey F1\nclose\n" + kSettle + "pixels q.bin\nkey j\n", true, false},
      {"in the glyph editor's key help, j", "key 3\nkey Enter\nline out\nkey F4\nkey A\nkey F1\nclose\n" + kSettle + "pixels q.bin\nkey j\n", true, false},
      {"at the drop question, n, then F2", "key 3\nkey Enter\nline out\nkey F4\nkey Esc\nclose\n" + kSettle + "pixels q.bin\nkey n\nkey F2\nkey 0\n", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = MakeTempDir("close");
    WriteBytes(dir / "A.GL1", InkedFont());
    fs::create_directory(dir / "SUB.GL1");
    const HeadlessRun run = RunHeadless(RunEditor, c.script, dir);
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;  // ended by the request, or by key 0
    if (c.asked) {
      EXPECT_TRUE(ShowsDropQuestion(LoadScreen(dir / "q.bin")));
    }
    EXPECT_EQ(edtest::ReadDosFile(dir, "OUT.GL1"), c.saved ? Inverted(InkedFont(), 3) : "");
    EXPECT_EQ(ReadBytes(dir / "A.GL1"), InkedFont());
  }
}

}  // namespace
