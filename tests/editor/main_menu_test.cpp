// Start-up and the main menu of the editor, run headless.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "machine/console.h"
#include "base/cp437.h"
#include "machine/video.h"
#include "tests/editor/editor_test_util.h"

namespace {

using edtest::TextLines;

// Runs the whole editor on a scripted list of keys in a fresh temporary folder and checks what the
// start and the main menu leave on the text screen. A screen that is gone by the end of the run is
// dumped by the script's "text" command and read back as 25 lines, counted from 0. The exit test
// instead reads the screen, colour and cursor that remain after the run, with rows and columns
// counted from 1.
TEST(MainMenuTest, WithoutAMouseOnlyTheMessageIsShown) {
  HeadlessOptions options;
  options.mouse = false;
  const auto dir = MakeTempDir("menu_nomouse");
  // The script presses no exit key, so exit code 0 means the editor ended by itself after the
  // message.
  HeadlessRun run = RunHeadless(RunEditor, "text end.txt\n", dir, options);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  std::vector<std::string> lines = TextLines(dir / "end.txt");
  ASSERT_EQ(lines.size(), 25u);
  // In code page 437 the "ö" is one byte, so size() is also the number of screen columns and the
  // blank check below starts right behind the text.
  const std::string message = machine::Cp437("Eine Maus wird unbedingt benötigt!");
  EXPECT_EQ(lines[0].substr(0, message.size()), message);
  EXPECT_EQ(lines[0].find_first_not_of(' ', message.size()), std::string::npos);
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].find_first_not_of(' '), std::string::npos) << i;
}

TEST(MainMenuTest, MenuStandsInTheYellowFrame) {
  const auto dir = MakeTempDir("menu_layout");
  HeadlessRun run = RunHeadless(RunEditor, "text menu.txt\nkey 0\n", dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  std::vector<std::string> lines = TextLines(dir / "menu.txt");
  ASSERT_EQ(lines.size(), 25u);
  // 1 + 2 + 74 + 2 + 1 characters fill the 80 columns.
  EXPECT_EQ(lines[2], "\xB3  " + std::string(74, '\xCD') + "  \xB3");  // screen row 3, from column 4
  EXPECT_EQ(lines[3].substr(3, 19), "Glyphra-Editor v1.3");
  EXPECT_EQ(lines[4].substr(3, 74), std::string(74, '\xC4'));
  EXPECT_EQ(lines[5].substr(3, 74), std::string(74, '\xCD'));
  EXPECT_EQ(lines[8].substr(3, 48), "1 - Neue Schrift FNT oder GL1 mit fester Breite ");
  EXPECT_EQ(lines[11].substr(3, 42), machine::Cp437("4 - Konvertieren und Eigenschaften ändern "));
  EXPECT_EQ(lines[15].substr(3, 9), "0 - Ende ");
  EXPECT_EQ(lines[17].substr(3, 40), machine::Cp437("Bitte drücken Sie die gewünschte Zahl..."));
}

TEST(MainMenuTest, UnassignedKeysKeepTheMenu) {
  const auto dir = MakeTempDir("menu_other_keys");
  // The dump comes after all these keys, so one that left the menu would show here.
  HeadlessRun run = RunHeadless(
      RunEditor, "key 8\nkey 9\nkey x\nkey Enter\nkey F8\nkey F9\nkey Up\nkey PgDn\ntext menu.txt\nkey 0\n", dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  std::vector<std::string> lines = TextLines(dir / "menu.txt");
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[3].substr(3, 19), "Glyphra-Editor v1.3");
  EXPECT_EQ(lines[17].substr(3, 40), machine::Cp437("Bitte drücken Sie die gewünschte Zahl..."));
}

TEST(MainMenuTest, ZeroF10AndEscEndOnAClearGreyScreen) {
  for (const char* exitKey : {"0", "F10", "Esc"}) {
    SCOPED_TRACE(exitKey);
    const auto dir = MakeTempDir("menu_exit");
    HeadlessRun run = RunHeadless(RunEditor, std::string("key ") + exitKey + "\n", dir);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(edtest::TextRow(row), std::string(80, ' ')) << row;
    EXPECT_EQ(edtest::TextAttr(1, 1), 0x07);
    EXPECT_EQ(edtest::TextAttr(25, 80), 0x07);
    EXPECT_EQ(machine::ForegroundColor(), 7);
    EXPECT_EQ(machine::CursorRow(), 1);  // the window is the whole screen again
    EXPECT_EQ(machine::CursorCol(), 1);
    // Moves the cursor, so it must follow the two position checks above; reaching row 25 shows
    // that no smaller window is left.
    machine::Locate(25, 80);
    EXPECT_EQ(machine::CursorRow(), 25);
  }
}

}  // namespace
