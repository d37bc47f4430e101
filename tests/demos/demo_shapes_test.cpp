/*
 * Runs the shapes demo headless, afresh for each picture test, and checks the 320 x 200 screen it
 * draws, one palette index per byte. The script saves the pixels before it sends the Enter that
 * ends the demo. Tests look at single pixels on and just past a shape's edges, and count or scan a
 * colour to find stray ones. Shapes overlap, so the expected colours depend on the order of
 * drawing. The key test checks only how the demo ends.
 */
#include "demos/shapes/demo_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "machine/video.h"
#include "tests/support/headless_run.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBackground = 189;

class DemoShapesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path dir = MakeTempDir(std::string("shapes-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    const HeadlessRun result = RunHeadless(RunDemoShapes, "pixels out.raw\nkey Enter\n", dir);
    // A fatal failure here skips the test body, so At never indexes a missing or short picture.
    ASSERT_EQ(result.exitCode, 0) << result.stderrText;
    pixels_ = ReadBytes(dir / "out.raw");
    ASSERT_EQ(pixels_.size(), 64000u);
  }
  // Without the cast, 189 would come back as -67 where char is signed.
  int At(int x, int y) const { return static_cast<unsigned char>(pixels_[320 * y + x]); }
  int Count(int colour) const { return static_cast<int>(std::count(pixels_.begin(), pixels_.end(), static_cast<char>(colour))); }
  std::string pixels_;
};

TEST_F(DemoShapesTest, Boxes) {
  EXPECT_EQ(At(0, 0), kBackground);
  EXPECT_EQ(At(319, 199), kBackground);
  // FillBox (10, 10) - (60, 190) in 175.
  for (auto [x, y] : {std::pair{10, 10}, {60, 10}, {10, 190}, {60, 190}, {35, 100}}) EXPECT_EQ(At(x, y), 175);
  for (auto [x, y] : {std::pair{9, 10}, {61, 10}, {10, 9}, {10, 191}}) EXPECT_EQ(At(x, y), kBackground);
  // DrawBox (70, 100) - (130, 190): outline 30, fill 65.
  for (auto [x, y] : {std::pair{70, 100}, {130, 100}, {70, 190}, {130, 190}, {70, 150}, {100, 190}})
    EXPECT_EQ(At(x, y), 30) << x << "," << y;
  for (auto [x, y] : {std::pair{71, 101}, {129, 189}, {100, 150}}) EXPECT_EQ(At(x, y), 65) << x << "," << y;
  EXPECT_EQ(At(69, 150), kBackground);
  EXPECT_EQ(At(131, 150), kBackground);
}

TEST_F(DemoShapesTest, EllipseOutlineExtents) {
  // 45 pixels to each side and 90 up and down from (160, 100); the left end
  // lies inside the framed box, drawn over it.
  for (auto [x, y] : {std::pair{205, 100}, {115, 100}, {160, 10}, {160, 190}}) EXPECT_EQ(At(x, y), 73) << x << "," << y;
  // The four points show how far the ellipse reaches; this scan shows that no pixel of its colour
  // lies further out.
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (At(x, y) == 73) {
        EXPECT_TRUE(x >= 115 && x <= 205 && y >= 10 && y <= 190) << x << "," << y;
      }
    }
  }
}

TEST_F(DemoShapesTest, FilledEllipses) {
  // Red: 40 to each side, 32 up and down; white over it: 20 up and down.
  EXPECT_EQ(At(120, 17), kBackground);
  // Around centre row 50 red spans 50 - 32 = 18 to 82 and white 30 to 70, so red shows only above
  // and below.
  EXPECT_EQ(At(120, 18), 12);
  EXPECT_EQ(At(120, 29), 12);
  EXPECT_EQ(At(120, 30), 15);
  EXPECT_EQ(At(120, 70), 15);
  EXPECT_EQ(At(120, 71), 12);
  EXPECT_EQ(At(120, 82), 12);
  EXPECT_EQ(At(120, 83), kBackground);
  for (int x = 80; x <= 160; ++x) EXPECT_EQ(At(x, 50), 15) << x;
  EXPECT_EQ(At(79, 50), kBackground);
  EXPECT_EQ(At(161, 50), kBackground);
}

TEST_F(DemoShapesTest, LinesAndTheirCommonEndPoint) {
  // The solid column, its two ends covered by the dotted lines that start there.
  for (int y = 11; y <= 189; ++y) EXPECT_EQ(At(310, y), 60) << y;
  EXPECT_EQ(At(310, 10), 62);
  EXPECT_EQ(At(310, 190), 64);
  EXPECT_EQ(At(310, 9), kBackground);
  EXPECT_EQ(At(310, 191), kBackground);
  EXPECT_EQ(Count(60), 179);
  // Length 175: 88 points with step 2, 44 with step 4, both short of (160, 100).
  EXPECT_EQ(Count(62), 88);
  EXPECT_EQ(Count(64), 44);
  // The last point with step 2 is 174 of 175 along: x is 310 - 150 * 174 / 175 = 160.86 and y is
  // 10 + 90 * 174 / 175 = 99.49, rounded to (161, 99). With step 4 it is 172 along, giving (163,
  // 102).
  EXPECT_EQ(At(161, 99), 62);
  EXPECT_EQ(At(163, 102), 64);
  EXPECT_EQ(At(160, 100), kBackground);
}

TEST(DemoShapesKeys, AnyKeyEndsTheWait) {
  for (const char* key : {"Enter", "F1", "a", "Esc"}) {
    const HeadlessRun result = RunHeadless(RunDemoShapes, std::string("key ") + key + "\n", MakeTempDir(std::string("shapes-key-") + key));
    EXPECT_EQ(result.exitCode, 0) << key << ": " << result.stderrText;
    // Mode 0x03 is the text mode that must be back once the demo has ended.
    EXPECT_EQ(machine::GetVideoMode(), 0x03) << key;
  }
}

}  // namespace
