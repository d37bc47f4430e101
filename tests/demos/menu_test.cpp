// demo-menu headless: the widgets in both colour sets, then a key ends it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "demos/menu/demo_menu.h"
#include "tests/lib/fixture_font.h"
#include "tests/support/headless_run.h"

namespace fs = std::filesystem;

namespace {

class DemoMenuTest : public ::testing::Test {
 protected:
  // Runs the demo, snapshots the screen while it waits for its key.
  void Run(bool withFont) {
    dir = MakeTempDir(withFont ? "menu_font" : "menu_nofont");
    if (withFont) {
      fs::create_directories(dir / "FONTS");
      WriteBytes(dir / "FONTS" / "standard.gl1", FixtureFont());
    }
    HeadlessRun run = RunHeadless(RunDemoMenu, "pixels menu.bin\nkey Space\n", dir);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    screen = ReadBytes(dir / "menu.bin");
    ASSERT_EQ(screen.size(), 64000u);
  }
  int Pixel(int x, int y) const { return static_cast<unsigned char>(screen[320 * y + x]); }

  fs::path dir;
  std::string screen;
};

TEST_F(DemoMenuTest, DrawsBothColourSetsSideBySide) {
  Run(true);
  // Default colours: frame 0, face 7, light 15, dark 8, text 0.
  EXPECT_EQ(Pixel(10, 10), 0);
  EXPECT_EQ(Pixel(100, 100), 7);
  EXPECT_EQ(Pixel(50, 15), 0);  // title "VMenuWindow"
  EXPECT_EQ(Pixel(49, 15), 7);
  EXPECT_EQ(Pixel(14, 24), 8);  // etched rule
  EXPECT_EQ(Pixel(14, 25), 15);
  EXPECT_EQ(Pixel(25, 115), 7);  // button corner shows the window face
  EXPECT_EQ(Pixel(26, 116), 15);
  EXPECT_EQ(Pixel(50, 124), 0);  // label "VMenuButton"
  EXPECT_EQ(Pixel(49, 124), 7);
  EXPECT_EQ(Pixel(25, 151), 8);  // sunken panel: shaded left, lit right
  EXPECT_EQ(Pixel(140, 151), 15);
  EXPECT_EQ(Pixel(56, 159), 0);  // label "VMenuTief"
  EXPECT_EQ(Pixel(55, 159), 7);

  // Changed colours: frame 104, face 56, light 80, dark 9, text 15.
  EXPECT_EQ(Pixel(165, 10), 104);
  EXPECT_EQ(Pixel(200, 100), 56);
  EXPECT_EQ(Pixel(166, 100), 80);
  EXPECT_EQ(Pixel(309, 100), 9);
  EXPECT_EQ(Pixel(205, 15), 15);
  EXPECT_EQ(Pixel(204, 15), 56);
  EXPECT_EQ(Pixel(169, 24), 9);

  // The two halves do not touch: the gap and the margins keep the background.
  for (int y = 0; y < 200; ++y) {
    for (int x = 156; x <= 164; ++x) ASSERT_EQ(Pixel(x, y), 3) << x << "," << y;
    for (int x = 311; x < 320; ++x) ASSERT_EQ(Pixel(x, y), 3) << x << "," << y;
  }
}

TEST_F(DemoMenuTest, WithoutStandardFontTheWidgetsHaveNoLabels) {
  Run(false);
  EXPECT_EQ(Pixel(10, 10), 0);
  EXPECT_EQ(Pixel(50, 15), 7);
  EXPECT_EQ(Pixel(14, 24), 7);  // no rule
  EXPECT_EQ(Pixel(50, 124), 7);
  EXPECT_EQ(Pixel(56, 159), 7);
  EXPECT_EQ(Pixel(205, 15), 56);
  EXPECT_EQ(Pixel(165, 10), 104);
}

TEST(DemoMenu, WaitsForAKey) {
  fs::path dir = MakeTempDir("menu_nokey");
  HeadlessRun run = RunHeadless(RunDemoMenu, "", dir);
  EXPECT_EQ(run.exitCode, 3);  // the PC switched off while the demo waited
}

}  // namespace
