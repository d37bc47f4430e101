// A whole session through the headless host: a new GL2 font drawn with
// clicks and drags and saved, then opened again, changed and saved under a
// new name.
#include <gtest/gtest.h>

#include <string>

#include "editor/editor.h"
#include "tests/editor/editor_test_util.h"
#include "tests/support/editor_script.h"

namespace {

using edscript::Square;

TEST(EditorFlowTest, CreateDrawSaveThenEditAndSaveACopy) {
  std::string script =
      "key 2\n"
      "line demo\n"
      "line 8\n"   // height
      "line 3\n"   // space width
      "line 1\n";  // spacing
  script += edscript::DrawThreeGlyphs();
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
