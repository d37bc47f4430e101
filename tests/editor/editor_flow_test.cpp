// A whole session through the headless host: a new GL2 font drawn with
// clicks and drags and saved, then opened again, changed and saved under a
// new name.
#include <gtest/gtest.h>

#include <string>

#include "editor/editor.h"
#include "tests/editor/editor_test_util.h"

namespace {

using edtest::CellX;
using edtest::CellY;

std::string Point(int x, int y) { return std::to_string(x) + " " + std::to_string(y) + "\n"; }
// Inside the cell of `code` on the editing screen; the centre of grid square (c, r).
std::string Cell(int code) { return Point(CellX(code) + 2, CellY(code) + 2); }
std::string Square(int c, int r) { return Point(106 + 9 * c + 3, 11 + 9 * r + 3); }

TEST(EditorFlowTest, CreateDrawSaveThenEditAndSaveACopy) {
  std::string script =
      "key 2\n"
      "line demo\n"
      "line 8\n"  // height
      "line 3\n"  // space width
      "line 1\n"; // spacing
  // A: a dot in the top row, a drag of three squares in the second.
  script += "click " + Cell('A') + "click " + Square(0, 0) + "move " + Square(0, 1) + "press\n" + "move " + Square(1, 1) +
            "move " + Square(2, 1) + "release\nkey Enter\n";
  // B: a drag down the first column.
  script += "click " + Cell('B') + "move " + Square(0, 0) + "press\n";
  for (int r = 1; r <= 3; ++r) script += "move " + Square(0, r);
  script += "release\nkey Enter\n";
  // !: a square set, cleared with the right button, and its neighbour set.
  script += "click " + Cell('!') + "click " + Square(7, 7) + "click right " + Square(7, 7) + "click " + Square(6, 7) +
            "key Enter\n";
  // The save button acts on the press; the release is read by the next
  // screen that reads the mouse.
  script += "move 150 188\npress\n";
  // Action 3: the only font, saved as copy.GL2 with A changed.
  script += "key 3\nkey Enter\nline copy\nrelease\nkey A\nclick right " + Square(0, 0) + "click " + Square(3, 0) + "key Enter\nkey F2\n";
  script += "key 0\n";

  const auto dir = MakeTempDir("editor_flow");
  HeadlessRun run = RunHeadless(RunEditor, script, dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;

  std::string expected = edtest::Record(8, 3, 1);
  edtest::SetRow(expected, 'A', 0, 0x01);  // bit 0 is the leftmost pixel
  edtest::SetRow(expected, 'A', 1, 0x07);
  for (int r = 0; r < 4; ++r) edtest::SetRow(expected, 'B', r, 0x01);
  edtest::SetRow(expected, '!', 7, 0x40);
  EXPECT_EQ(ReadBytes(dir / "demo.GL2"), expected);

  edtest::SetRow(expected, 'A', 0, 0x08);
  EXPECT_EQ(ReadBytes(dir / "copy.GL2"), expected);
}

}  // namespace
