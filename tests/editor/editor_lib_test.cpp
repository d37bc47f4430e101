// The editor's own variants of the library: loader, mouse and widgets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/editor/editor_lib.h"
#include "lib/mouse.h"
#include "lib/widgets.h"
#include "machine/input.h"
#include "machine/pc.h"
#include "machine/video.h"
#include "tests/editor/editor_test_util.h"

namespace {

class EditorLibTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempDir("editor_lib");
    machine::AttachHost(nullptr);
    machine::PcConfig config;
    config.currentDirectory = dir;
    machine::ResetPc(config);
    ed::ResetEditorMouse();
    ed::SetEditorWidgetColors();
  }
  std::filesystem::path dir;
};

TEST_F(EditorLibTest, LoaderTakesNamesAsGivenAndNeitherDeletesNorCreates) {
  WriteBytes(dir / "RAW.FNT", std::string(4096, '\x55'));
  WriteBytes(dir / "EMPTY.GL1", "");
  WriteBytes(dir / "V.GL2", edtest::Record(16, 3, 1));

  const std::string raw = ed::LoadFont("RAW.FNT");
  ASSERT_EQ(raw.size(), 4099u);
  EXPECT_EQ(raw.substr(0, 3), std::string("\x10\x08\x01", 3));
  EXPECT_EQ(ed::LoadFont("V.GL2"), edtest::Record(16, 3, 1));

  // Empty and missing files give the too-short record (0, 8, 1); the empty
  // one stays, and the missing one is not created.
  EXPECT_EQ(ed::LoadFont("EMPTY.GL1"), std::string("\x00\x08\x01", 3));
  EXPECT_TRUE(std::filesystem::exists(dir / "EMPTY.GL1"));
  EXPECT_EQ(ed::LoadFont("TEST"), std::string("\x00\x08\x01", 3));
  EXPECT_TRUE(edtest::FindFile(dir, "TEST.GL1").empty());
  EXPECT_TRUE(edtest::FindFile(dir, "TEST").empty());
}

TEST_F(EditorLibTest, LoaderCutsLongFilesAt8174Bytes) {
  WriteBytes(dir / "BIG.FNT", std::string(8192, '\x01'));
  const std::string record = ed::LoadFont("BIG.FNT");
  EXPECT_EQ(record.size(), 8174u);  // not a multiple of 256: taken as a header and glyphs
  EXPECT_EQ(record[0], 1);
}

TEST_F(EditorLibTest, MouseStatusAlwaysConvertsAsMode13) {
  mousePresent = 0;  // not consulted by the editor's copies
  machine::SetMouseState(639, 199, 2);
  EXPECT_EQ(ed::MouseStatus(), 2);
  EXPECT_EQ(mouseX, 319);
  EXPECT_EQ(mouseY, 199);
  machine::SetMouseState(8, 16, 0);  // in text mode too: no row/column conversion
  EXPECT_EQ(ed::MouseStatus(), 0);
  EXPECT_EQ(mouseX, 4);
  EXPECT_EQ(mouseY, 16);
}

TEST_F(EditorLibTest, PointerCallsIgnoreMousePresent) {
  mousePresent = 0;
  ed::MouseShow();
  EXPECT_TRUE(machine::MousePointerVisible());
  ed::MouseHide();
  EXPECT_FALSE(machine::MousePointerVisible());
}

TEST_F(EditorLibTest, WidgetsDrawTheCommonGeometryInTheEditorColours) {
  EXPECT_EQ(lightColor, 2);
  EXPECT_EQ(faceColor, 0);
  EXPECT_EQ(darkColor, 141);
  EXPECT_EQ(textColor, 15);
  EXPECT_EQ(frameColor, 93);
  ed::SetScreen(13);
  uint8_t* fb = machine::SegmentA000();
  std::memset(fb, 26, 64000);
  auto at = [&](int x, int y) { return static_cast<int>(fb[320 * y + x]); };

  ed::VMenuButton(106, 179, 213, 196, 2);
  EXPECT_EQ(at(106, 179), 26);  // corners are cut
  EXPECT_EQ(at(213, 196), 26);
  EXPECT_EQ(at(107, 179), 93);  // frame
  EXPECT_EQ(at(106, 180), 93);
  EXPECT_EQ(at(107, 181), 2);    // lit left edge
  EXPECT_EQ(at(212, 190), 141);  // shaded right edge
  EXPECT_EQ(at(150, 188), 0);    // face, no label

  ed::VMenuTief(3, 179, 94, 196, 2);
  EXPECT_EQ(at(3, 179), 26);
  EXPECT_EQ(at(3, 185), 141);   // shaded left
  EXPECT_EQ(at(94, 185), 2);    // lit right
  EXPECT_EQ(at(50, 179), 141);  // shaded top
  EXPECT_EQ(at(50, 196), 2);    // lit bottom
  EXPECT_EQ(at(50, 181), 93);   // inner outline
  EXPECT_EQ(at(50, 188), 0);

  ed::VMenuWindow(98, 4, 229, 196, 2);
  EXPECT_EQ(at(98, 4), 93);
  EXPECT_EQ(at(99, 50), 2);
  EXPECT_EQ(at(228, 50), 141);
  EXPECT_EQ(at(150, 5), 2);
  EXPECT_EQ(at(150, 195), 141);
  EXPECT_EQ(at(228, 5), 0);  // mitres
  EXPECT_EQ(at(227, 6), 0);
  EXPECT_EQ(at(227, 5), 2);
  EXPECT_EQ(at(150, 100), 0);
}

}  // namespace
