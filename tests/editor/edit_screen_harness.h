#pragma once
// Runs the font editing screen headless on a fixture font with a script and
// keeps what the script's snapshots and the final screen show.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/editor.h"
#include "lib/editor/editor_lib.h"
#include "lib/mouse.h"
#include "machine/input.h"
#include "tests/editor/editor_test_util.h"

namespace edtest {

struct EditSetup {
  int fontType = 1, cellWidth = 5, height = 8, width = 5, spacing = 1;
  std::string font;
};

inline EditSetup editSetup;
inline int editResult = -1;
inline Screen finalScreen;

inline int RunEditFont() {
  ed::ResetEditorState();
  mousePresent = machine::MouseReset();
  ed::SetEditorWidgetColors();
  editResult = ed::EditFont(editSetup.fontType, editSetup.cellWidth, editSetup.height, editSetup.width,
                            editSetup.spacing, editSetup.font);
  finalScreen = LiveScreen();
  return 0;
}

// A fixed-width font 8 rows high, 5 wide: A has an asymmetric top row.
inline EditSetup FixedFont() {
  EditSetup s;
  s.font = Record(8, 5, 1);
  SetRow(s.font, 'A', 0, 0xC0);  // columns 0 and 1
  SetRow(s.font, 'A', 7, 0xF8);
  SetRow(s.font, 1, 3, 0x20);
  return s;
}

inline const std::string kTitle = "Glyphra-Edit \xFA\xFA\xFA\xFA Ixo/TR";

// A point inside the cell of `code`.
inline std::string MoveTo(int code) {
  return "move " + std::to_string(CellX(code) + 2) + " " + std::to_string(CellY(code) + 2) + "\n";
}

class EditScreenTest : public ::testing::Test {
 protected:
  void Run(const EditSetup& s, const std::string& script) {
    editSetup = s;
    editResult = -1;
    dir = MakeTempDir("edit_screen");
    HeadlessRun run = RunHeadless(RunEditFont, script, dir);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  }
  Screen Snap(const std::string& name) const {
    Screen screen = LoadScreen(dir / name);
    EXPECT_TRUE(screen.Valid()) << name;
    return screen;
  }
  std::filesystem::path dir;
};

// Two screens are the same but for the character field (row 24, column 11).
inline bool SameButField(const Screen& a, const Screen& b) {
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (x >= 80 && x < 88 && y >= 184 && y < 192) continue;
      if (a.At(x, y) != b.At(x, y)) return false;
    }
  }
  return true;
}

}  // namespace edtest
