// Undo (F6) and redo (Shift+F6, 0 + scan code 89) on the editing screen:
// every kind of change goes back and comes again byte for byte, the history
// holds 100 steps, and a new change drops what could be redone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor.h"

#include "base/cp437.h"
#include "tests/editor/edit_screen_harness.h"
#include "tests/support/editor_script.h"

namespace {

using namespace edtest;
using edscript::Square;

using UndoTest = EditScreenTest;

const std::string kRedo = "key ext 89\n";
// The editing screen is up before the first move (a move counts in the
// pixels of the mode it arrives in). A move after a key waits for kSettle, so
// that it never reaches the pass of the loop that reads the key.
const std::string kScreenUp = "wait 0.01\n";
// Past the moment for which the undo message covers the title.
const std::string kMessageGone = "wait 1.1\n";

TEST_F(UndoTest, EveryKindOfChangeIsUndoneAndRedoneByteForByte) {
  struct Change {
    const char* name;  // as the undo message gives it
    std::string script;
  };
  const std::vector<Change> changes = {
      {"Löschen", "key Del\n"},
      {"Spiegeln", "key F3\n"},
      {"Invertieren", "key F4\n"},
      {"Kopieren", "key F5\n" + kSettle + "click " + edscript::Cell(1)},
      {"Zeichnen", "key A\n" + kSettle + "click " + Square(3, 3) + "click right " + Square(0, 0) + "key Enter\n"},
      {"Zeichnen", "click " + edscript::Cell(1) + "click " + Square(4, 7) + "click 60 100\n"},  // kept by a click outside
      {"Einfügen", "key F7\n" + kSettle + "move " + edscript::Cell(1) + "key F8\n"},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name + std::string(": ") + change.script);
    const std::string home = kSettle + "move " + edscript::Cell('A');  // the character field shows A in every snapshot
    Run(FixedFont(), kScreenUp + home + kSettle + "pixels before.bin\n" + change.script + home + kSettle + "pixels after.bin\n" +
                         "key F6\n" + kSettle + "pixels message.bin\n" + kMessageGone + "pixels undone.bin\n" + kRedo +
                         kMessageGone + "pixels redone.bin\nkey F6\nkey F6\n" + kMessageGone +
                         "pixels undone2.bin\nkey Esc\nkey j\n");
    const Screen before = Snap("before.bin"), after = Snap("after.bin");
    EXPECT_NE(before.bytes, after.bytes);
    EXPECT_EQ(Snap("undone.bin").bytes, before.bytes);
    EXPECT_EQ(Snap("redone.bin").bytes, after.bytes);
    EXPECT_EQ(Snap("undone2.bin").bytes, before.bytes);  // a second F6 finds nothing more
    EXPECT_TRUE(ShowsText(Snap("message.bin"), 20, 15, machine::Cp437(std::string("Rückgängig: ") + change.name), 12));
  }
}

TEST_F(UndoTest, MessagesCoverTheTitleUntilItComesBack) {
  Run(FixedFont(), "key F3\nkey F6\n" + kSettle + "pixels undo.bin\n" + kRedo + kSettle + "pixels redo.bin\n" +
                       kMessageGone + "pixels title.bin\nkey Esc\nkey j\n");
  EXPECT_TRUE(ShowsText(Snap("undo.bin"), 20, 15, machine::Cp437("Rückgängig: Spiegeln     "), 12));
  EXPECT_TRUE(ShowsText(Snap("redo.bin"), 20, 15, machine::Cp437("Wiederholen: Spiegeln    "), 12));
  EXPECT_TRUE(ShowsText(Snap("title.bin"), 20, 15, kTitle, 10));
}

// A font whose glyphs 0 to 127 all carry ink.
EditSetup InkedFont() {
  EditSetup s = FixedFont();
  for (int code = 0; code < 128; ++code) SetRow(s.font, code, 2, 0x50);
  return s;
}

bool HasInk(const Screen& s, int code) { return s.At(CellX(code) + 1, CellY(code) + 2) == 15; }

TEST_F(UndoTest, HoldsTheLast100Steps) {
  std::string script;
  for (int code = 10; code <= 110; ++code) script += "move " + edscript::Cell(code) + "key Del\n" + kSettle;  // 101 changes
  for (int i = 0; i <= 100; ++i) script += "key F6\n";
  script += kMessageGone + "pixels undone.bin\n";
  for (int i = 0; i <= 100; ++i) script += kRedo;
  script += kMessageGone + "pixels redone.bin\nkey Esc\nkey j\n";
  Run(InkedFont(), kScreenUp + script);
  const Screen undone = Snap("undone.bin"), redone = Snap("redone.bin");
  EXPECT_FALSE(HasInk(undone, 10));  // the oldest step is gone
  for (int code = 11; code <= 110; ++code) EXPECT_TRUE(HasInk(undone, code)) << code;
  for (int code = 10; code <= 110; ++code) EXPECT_FALSE(HasInk(redone, code)) << code;
  EXPECT_TRUE(HasInk(redone, 9));
  EXPECT_TRUE(HasInk(redone, 111));
}

TEST_F(UndoTest, ANewChangeDropsTheRedoStepsAndAChangeOfNothingIsNoStep) {
  // Del A, Del B, undo (B back), Del C: nothing left to redo, so B keeps its
  // ink. Del on the empty glyph 200 changes nothing: the undo after it takes
  // back Del C.
  Run(InkedFont(), kScreenUp + "move " + edscript::Cell('A') + "key Del\n" + kSettle + "move " + edscript::Cell('B') + "key Del\nkey F6\n" + kSettle + "move " +
                       edscript::Cell('C') + "key Del\n" + kRedo + kMessageGone + "pixels redo.bin\nmove " +
                       edscript::Cell(200) + "key Del\nkey F6\n" + kMessageGone + "pixels undo.bin\nkey Esc\nkey j\n");
  const Screen redo = Snap("redo.bin"), undo = Snap("undo.bin");
  EXPECT_FALSE(HasInk(redo, 'A'));
  EXPECT_TRUE(HasInk(redo, 'B'));
  EXPECT_FALSE(HasInk(redo, 'C'));
  EXPECT_TRUE(HasInk(undo, 'C'));
  EXPECT_FALSE(HasInk(undo, 'A'));
}

// A save that fails brings the editing screen back with its history: F6 then
// takes back the change made before F2, and the next save writes the font as
// it was.
TEST(UndoAfterAFailedSaveTest, TheHistoryOutlivesTheFailedSave) {
  const auto dir = MakeTempDir("undo_failed_save");
  std::string font = Record(8, 5, 1);
  SetRow(font, 'A', 0, 0xC0);
  WriteBytes(dir / "A.GL1", font);
  std::filesystem::create_directory(dir / "SUB.GL1");  // a folder where the file should go
  HeadlessRun run = RunHeadless(RunEditor, "key 3\nkey Enter\nline sub\nkey F4\nkey F2\nkey Space\nkey F6\nkey F2\nline ok\nkey 0\n", dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(ReadBytes(dir / "ok.GL1"), font);
}

}  // namespace
