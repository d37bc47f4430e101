// Clicks belong to the screen they were made on: a click on a screen that
// reads no mouse (the main menu, a message waiting for a key) never reaches
// the editing screen that follows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/editor.h"
#include "tests/editor/editor_test_util.h"
#include "tests/support/bad_fonts.h"

namespace {

namespace fs = std::filesystem;
using edtest::CellX;
using edtest::CellY;
using edtest::kSettle;
using edtest::LoadScreen;

TEST(StaleClicks, AClickOnAScreenThatReadsNoMouseNeverReachesTheEditingScreen) {
  // The point (in driver units, 2 a pixel across in mode 13h) lies on the
  // cell of glyph 'B' once the editing screen shows.
  const std::string cell = std::to_string(2 * (CellX('B') + 2)) + " " + std::to_string(CellY('B') + 2);
  const struct {
    const char* what;
    std::string script;  // ends on the editing screen
  } cases[] = {
      {"on the main menu", "click " + cell + "\nkey 3\nkey Enter\nline\n"},
      {"on the message of a failed save",
       "key 3\nkey Enter\nline sub\nkey F2\n" + kSettle + "click " + std::to_string(CellX('B') + 2) + " " +
           std::to_string(CellY('B') + 2) + "\nkey Space\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = MakeTempDir("stale_click");
    const std::string font = badfonts::Header(8, 8, 1) + std::string(2048, '\0');
    WriteBytes(dir / "A.GL1", font);
    fs::create_directory(dir / "SUB.GL1");
    const HeadlessRun run =
        RunHeadless(RunEditor, c.script + kSettle + "wait 0.5\npixels s.bin\nkey Esc\n" + kSettle + "text menu.txt\nkey 0\n", dir);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const edtest::Screen s = LoadScreen(dir / "s.bin");
    ASSERT_TRUE(s.Valid());
    EXPECT_NE(s.At(98, 4), 93) << "the glyph editor is open";
    for (int r = 0; r < 8; ++r) {
      for (int col = 0; col < 8; ++col) EXPECT_EQ(s.At(CellX('B') + col, CellY('B') + r), 237);
    }
    // Esc left at once: nothing had changed, so nothing was asked.
    const auto lines = edtest::TextLines(dir / "menu.txt");
    ASSERT_GT(lines.size(), 3u);
    EXPECT_NE(lines[3].find("Glyphra-Editor v1.3"), std::string::npos);
    EXPECT_EQ(ReadBytes(dir / "A.GL1"), font);
  }
}

}  // namespace
