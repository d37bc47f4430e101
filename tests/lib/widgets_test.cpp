// Widget geometry, pixel by pixel, on the 320x200 screen.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "lib/screen.h"
#include "lib/widgets.h"
#include "machine/pc.h"
#include "machine/video.h"
#include "tests/lib/fixture_font.h"

namespace {

// The six values differ from one another, so the colour read back from a pixel tells which piece
// of a widget was drawn there last, or that nothing was.
constexpr int kBackground = 26;
constexpr int kLight = 15, kFace = 7, kDark = 8, kText = 40, kFrame = 100;

// Every test starts on a mode 13 screen filled with the background colour. The five widget colours
// are globals that outlive a test, so they are set before each test and put back to the defaults
// after it.
class WidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine::ResetPc({});
    machine::AttachHost(nullptr);
    SetScreen(13);
    ClearScreen(kBackground);
    lightColor = kLight;
    faceColor = kFace;
    darkColor = kDark;
    textColor = kText;
    frameColor = kFrame;
  }
  void TearDown() override { SetDefaultWidgetColors(); }

  // The coordinates are not checked: x must be 0..319 and y 0..199. An x of 320 would read the
  // first pixel of the next row.
  static int Pixel(int x, int y) { return machine::SegmentA000()[320 * y + x]; }

  // Top left corner of every pixel in `colour` inside a rectangle (INT_MAX when none).
  struct Corner {
    int x = INT_MAX, y = INT_MAX;
  };
  // The bounds are inclusive, and x and y are minimised separately. The result is the leftmost
  // column and the topmost row of the colour, which may come from two different pixels: ink at
  // (5,2) and (3,4) gives (3,2).
  static Corner FirstOf(int colour, int x1, int y1, int x2, int y2) {
    Corner c;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (Pixel(x, y) == colour) {
          c.x = std::min(c.x, x);
          c.y = std::min(c.y, y);
        }
    return c;
  }
  static int CountOf(int colour) {
    int n = 0;
    for (int i = 0; i < 64000; ++i) n += machine::SegmentA000()[i] == colour;
    return n;
  }

  std::string font = FixtureFont();
};

TEST(WidgetColors, DefaultsAreTheLibraryColours) {
  // 99 is none of the expected defaults, so a colour that the reset left out would show.
  lightColor = faceColor = darkColor = textColor = frameColor = 99;
  SetDefaultWidgetColors();
  EXPECT_EQ(lightColor, 15);
  EXPECT_EQ(faceColor, 7);
  EXPECT_EQ(darkColor, 8);
  EXPECT_EQ(textColor, 0);
  EXPECT_EQ(frameColor, 0);
}

TEST_F(WidgetsTest, WindowCentresItsTitleAboveAnEtchedRule) {
  VMenuWindow(10, 10, 155, 190, 3, "VMenuWindow", font);
  // The 11 letters take 6 columns each, 66 in all. The free width is 155 - 10 - 66 = 79, half of
  // it is 39, and the first ink lies one column further: 10 + 39 + 1 = 50. The top row is y1 +
  // bevel + 2 = 15.
  Corner title = FirstOf(kText, 0, 0, 319, 199);
  EXPECT_EQ(title.x, 50);
  EXPECT_EQ(title.y, 15);

  EXPECT_EQ(Pixel(13, 24), kFace);  // rule ends
  EXPECT_EQ(Pixel(152, 25), kFace);
  // The dark row and the light row below it have the same length but are shifted by one column,
  // which leaves a face pixel at the left end of the first and at the right end of the second.
  for (int x = 14; x <= 152; ++x) EXPECT_EQ(Pixel(x, 24), kDark) << x;
  for (int x = 13; x <= 151; ++x) EXPECT_EQ(Pixel(x, 25), kLight) << x;
  EXPECT_EQ(Pixel(14, 23), kFace);
  EXPECT_EQ(Pixel(14, 26), kFace);

  // Outline, left and right edges, top bevel with its mitre, face.
  EXPECT_EQ(Pixel(10, 10), kFrame);
  EXPECT_EQ(Pixel(155, 190), kFrame);
  EXPECT_EQ(Pixel(9, 10), kBackground);
  for (int x = 11; x <= 13; ++x) EXPECT_EQ(Pixel(x, 100), kLight) << x;
  for (int x = 152; x <= 154; ++x) EXPECT_EQ(Pixel(x, 100), kDark) << x;
  EXPECT_EQ(Pixel(11, 11), kLight);  // the top edge row runs over the left edge
  // The mitre pixels run diagonally from the corner at (x2 - k, y1 + k), for k = 1 up to the bevel
  // width, and likewise at (x1 + k, y2 - k) at the bottom left. They have the face colour and part
  // the light edges from the dark ones.
  EXPECT_EQ(Pixel(154, 11), kFace);  // mitre of k = 1
  EXPECT_EQ(Pixel(152, 13), kFace);  // mitre of k = 3
  EXPECT_EQ(Pixel(11, 189), kFace);
  EXPECT_EQ(Pixel(100, 187), kDark);
  EXPECT_EQ(Pixel(100, 100), kFace);
}

TEST_F(WidgetsTest, WindowWithoutFontOrTitleHasNoTitleAndNoRule) {
  // The first pass has a title but an empty font, the second a font but an empty title. Either one
  // missing must drop both the title and the rule, while the outline and bevel stay.
  for (const std::string& f : {std::string(), font}) {
    ClearScreen(kBackground);
    VMenuWindow(10, 10, 155, 190, 3, f.empty() ? "VMenuWindow" : "", f);
    EXPECT_EQ(CountOf(kText), 0);
    // Columns 14..151 are those where both rows of a rule would be coloured, so one loop can check
    // the two rows.
    for (int x = 14; x <= 151; ++x) {
      EXPECT_EQ(Pixel(x, 24), kFace);
      EXPECT_EQ(Pixel(x, 25), kFace);
    }
    EXPECT_EQ(Pixel(10, 10), kFrame);
    EXPECT_EQ(Pixel(12, 100), kLight);
  }
}

TEST_F(WidgetsTest, ButtonCentresItsLabelAndCutsItsCorners) {
  VMenuButton(114, 25, 181, 45, 2, "OK", font);
  // The free width is 181 - 114 - 2 * 6 = 55, half of it is 27, and the first ink is at 114 + 27 +
  // 1 = 142.
  Corner label = FirstOf(kText, 0, 0, 319, 199);
  EXPECT_EQ(label.x, 142);
  EXPECT_EQ(label.y, 31);

  for (auto [x, y] : {std::pair{114, 25}, {181, 25}, {114, 45}, {181, 45}}) {
    EXPECT_EQ(Pixel(x, y), kBackground) << x << "," << y;
  }
  EXPECT_EQ(Pixel(115, 25), kFrame);
  EXPECT_EQ(Pixel(180, 45), kFrame);
  EXPECT_EQ(Pixel(114, 26), kFrame);
  EXPECT_EQ(Pixel(181, 44), kFrame);
  EXPECT_EQ(Pixel(115, 26), kLight);  // top edge row 1
  EXPECT_EQ(Pixel(180, 26), kFace);   // mitre k = 1
  EXPECT_EQ(Pixel(179, 27), kFace);   // mitre k = 2
  EXPECT_EQ(Pixel(116, 43), kFace);
  EXPECT_EQ(Pixel(120, 44), kDark);
  EXPECT_EQ(Pixel(116, 35), kLight);  // left edge
  EXPECT_EQ(Pixel(179, 35), kDark);   // right edge
  EXPECT_EQ(Pixel(150, 40), kFace);
}

TEST_F(WidgetsTest, LabelHalvesAreCutTowardZero) {
  // Free width 11 - 3 * 6 = -7: half -3.5 is cut to -3, not floored to -4.
  VMenuButton(100, 100, 111, 120, 1, "ABC", font);
  // With the half cut to -3 the ink starts at 100 - 3 + 1 = 98, left of the button itself.
  // Flooring would give 97.
  EXPECT_EQ(FirstOf(kText, 0, 0, 319, 199).x, 98);
  EXPECT_EQ(FirstOf(kText, 0, 0, 319, 199).y, 106);

  ClearScreen(kBackground);
  VMenuTief(100, 100, 111, 120, 1, "ABC", font);
  EXPECT_EQ(FirstOf(kText, 0, 0, 319, 199).x, 98);

  ClearScreen(kBackground);
  VMenuWindow(100, 100, 111, 150, 1, "ABC", font);  // title division truncates too
  EXPECT_EQ(FirstOf(kText, 0, 0, 319, 199).x, 98);
  EXPECT_EQ(FirstOf(kText, 0, 0, 319, 199).y, 103);
}

TEST_F(WidgetsTest, ButtonWithEmptyFontDrawsNoLabel) {
  VMenuButton(114, 25, 181, 45, 2, "OK", "");
  EXPECT_EQ(CountOf(kText), 0);
  EXPECT_EQ(Pixel(150, 35), kFace);
}

TEST_F(WidgetsTest, SunkenPanelIsShadedTopLeftAndLitBottomRight) {
  VMenuTief(114, 25, 181, 45, 1, "OK", font);
  // The bevel forms the outermost pixels here and the frame colour lies inside it, the reverse of
  // the raised button, whose outline is outside.
  for (int x = 115; x <= 180; ++x) {
    EXPECT_EQ(Pixel(x, 25), kDark) << x;
    EXPECT_EQ(Pixel(x, 45), kLight) << x;
  }
  for (int y = 26; y <= 44; ++y) {
    EXPECT_EQ(Pixel(114, y), kDark) << y;
    EXPECT_EQ(Pixel(181, y), kLight) << y;
  }
  for (int x = 115; x <= 180; ++x) {
    EXPECT_EQ(Pixel(x, 26), kFrame) << x;
    EXPECT_EQ(Pixel(x, 44), kFrame) << x;
  }
  EXPECT_EQ(Pixel(115, 35), kFrame);
  EXPECT_EQ(Pixel(180, 35), kFrame);
  EXPECT_EQ(Pixel(116, 27), kFace);
  for (auto [x, y] : {std::pair{114, 25}, {181, 25}, {114, 45}, {181, 45}}) {
    EXPECT_EQ(Pixel(x, y), kBackground) << x << "," << y;
  }
  Corner label = FirstOf(kText, 0, 0, 319, 199);
  EXPECT_EQ(label.x, 142);
  EXPECT_EQ(label.y, 31);
}

TEST_F(WidgetsTest, WideSunkenBevelKeepsMitresInsideTheSideEdges) {
  VMenuTief(50, 50, 90, 80, 3, "", font);
  EXPECT_EQ(Pixel(50, 51), kDark);
  EXPECT_EQ(Pixel(52, 51), kDark);
  EXPECT_EQ(Pixel(51, 50), kDark);  // top edge rows 50..52
  EXPECT_EQ(Pixel(53, 52), kDark);
  EXPECT_EQ(Pixel(89, 51), kFace);   // mitre k = 1 inside the lit right edge
  EXPECT_EQ(Pixel(88, 52), kFace);   // mitre k = 2
  // The inner outline lies one bevel width inside the rectangle, at x = 90 - 3 and y = 50 + 3, so
  // just the mitre steps below the bevel width show the face colour. With a bevel of 1 none is
  // visible.
  EXPECT_EQ(Pixel(87, 53), kFrame);  // k = 3 lies on the inner outline
  EXPECT_EQ(Pixel(51, 79), kFace);
  EXPECT_EQ(Pixel(60, 78), kLight);
  EXPECT_EQ(Pixel(53, 60), kFrame);
  EXPECT_EQ(Pixel(70, 65), kFace);
}

TEST_F(WidgetsTest, ReversedCornersAreExchangedInTheCallersVariables) {
  // The corners are held in variables because the call itself exchanges them. The title must then
  // land at the same column as for corners given in order.
  int x1 = 155, y1 = 190, x2 = 10, y2 = 10, bevel = 3;
  VMenuWindow(x1, y1, x2, y2, bevel, "VMenuWindow", font);
  EXPECT_EQ(x1, 10);
  EXPECT_EQ(y1, 10);
  EXPECT_EQ(x2, 155);
  EXPECT_EQ(y2, 190);
  EXPECT_EQ(FirstOf(kText, 0, 0, 319, 199).x, 50);
}

TEST_F(WidgetsTest, PartlyOffScreenWidgetLosesWholePieces) {
  VMenuWindow(250, 10, 330, 100, 2, "", font);
  // The window reaches x = 330, past the last column 319. A piece that crosses the edge is left
  // out instead of being clipped, so even pixels of the outline and the face that would be on the
  // screen keep the background.
  EXPECT_EQ(Pixel(250, 10), kBackground);  // the outline box is dropped whole
  EXPECT_EQ(Pixel(251, 50), kLight);       // the left edge fits and stays
  EXPECT_EQ(Pixel(300, 50), kBackground);
}

}  // namespace
