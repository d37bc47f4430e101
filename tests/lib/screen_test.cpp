#include "lib/screen.h"

#include <gtest/gtest.h>

#include "machine/video.h"
#include "tests/lib/draw_fixture.h"

namespace {

using ScreenTest = DrawTest;

TEST_F(ScreenTest, PutPixelWritesOnlyOnScreen) {
  struct Case {
    int x, y;
    int offset;
  };  // offset -1: nothing written
  const Case cases[] = {{320, 0, -1}, {-1, 5, -1}, {5, 200, -1}, {0, -1, -1}, {319, 199, 63999}, {0, 0, 0}};
  for (const Case& c : cases) {
    SetUp();
    PutPixel(c.x, c.y, 300);  // a colour is used as one byte: 300 -> 44
    const std::vector<int> written = Written();
    if (c.offset < 0) {
      EXPECT_TRUE(written.empty()) << c.x << "," << c.y;
    } else {
      EXPECT_EQ(written, std::vector<int>{c.offset}) << c.x << "," << c.y;
      EXPECT_EQ(Byte(c.offset), 44);
    }
  }
}

TEST_F(ScreenTest, ClearScreenFillsTheVisibleBufferOnly) {
  ClearScreen(26);
  EXPECT_EQ(CountColour(26), 64000);
  EXPECT_EQ(Byte(64000), kBackground);
  EXPECT_EQ(Byte(65535), kBackground);
}

TEST_F(ScreenTest, FillBoxWritesReversedCornersBack) {
  int x1 = 10, y1 = 10, x2 = 5, y2 = 5;
  FillBox(x1, y1, x2, y2, 7);
  EXPECT_EQ(x1, 5);
  EXPECT_EQ(y1, 5);
  EXPECT_EQ(x2, 10);
  EXPECT_EQ(y2, 10);
  EXPECT_EQ(CountColour(7), 36);
  EXPECT_EQ(At(5, 5), 7);
  EXPECT_EQ(At(10, 10), 7);
  EXPECT_EQ(At(11, 10), kBackground);
  EXPECT_EQ(At(10, 4), kBackground);

  // DrawBox exchanges them the same way.
  int a = 20, b = 30, c = 2, d = 3;
  DrawBox(a, b, c, d, 4, -1);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(c, 20);
  EXPECT_EQ(d, 30);
}

TEST_F(ScreenTest, RectanglesPartlyOffTheScreenAreDroppedWhole) {
  struct Case {
    int x1, y1, x2, y2;
  };
  const Case cases[] = {{0, 0, 320, 10}, {-1, 0, 10, 10}, {0, -1, 10, 10}, {0, 0, 10, 200}, {320, 0, 0, 10}, {5, 200, 5, -1}};
  for (const Case& c : cases) {
    SetUp();
    FillBox(c.x1, c.y1, c.x2, c.y2, 7);
    DrawBox(c.x1, c.y1, c.x2, c.y2, 7, 8);
    EXPECT_TRUE(Written().empty()) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
  // The exchange still reaches the caller when the rectangle is dropped.
  int x1 = 320, y1 = 0, x2 = 0, y2 = 10;
  FillBox(x1, y1, x2, y2, 7);
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(x2, 320);
}

TEST_F(ScreenTest, DrawBoxOutlineAndFill) {
  struct Case {
    int x1, y1, x2, y2, fill;
  };
  const Case cases[] = {
      {0, 0, 319, 199, -1},  // the screen border; the interior keeps its contents
      {5, 5, 6, 9, 2},       // 2 pixels wide: no interior to fill
      {5, 5, 5, 9, 2},       // a vertical line
      {5, 5, 20, 6, 2},      // top and bottom rows only
      {5, 5, 5, 5, 2},       // a single pixel
      {10, 20, 30, 40, 2},   // outline and fill
      {10, 20, 30, 40, -5},  // any negative fill colour: no fill
  };
  for (const Case& c : cases) {
    SetUp();
    DrawBox(c.x1, c.y1, c.x2, c.y2, 4, c.fill);
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        const bool inside = x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2;
        const bool edge = inside && (x == c.x1 || x == c.x2 || y == c.y1 || y == c.y2);
        const int expected = edge ? 4 : inside && c.fill >= 0 ? c.fill
                                                              : kBackground;
        ASSERT_EQ(At(x, y), expected) << "box " << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2
                                      << " fill " << c.fill << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(ScreenTest, SetScreenSelectsTheModes) {
  SetScreen(0);
  EXPECT_EQ(machine::GetVideoMode(), 0x03);
  const machine::TextCell before = machine::GetVga().cells[0];
  // Drawing in text mode still goes to graphics memory and shows nothing.
  PutPixel(0, 0, 15);
  EXPECT_EQ(machine::SegmentA000()[0], 15);
  EXPECT_EQ(machine::GetVga().cells[0].ch, before.ch);
  EXPECT_EQ(machine::GetVga().cells[0].attr, before.attr);

  SetScreen(13);
  EXPECT_EQ(machine::GetVideoMode(), 0x13);
  EXPECT_EQ(machine::SegmentA000()[0], 0);  // the mode set clears the screen
  SetScreen(0x12);
  EXPECT_EQ(machine::GetVideoMode(), 0x12);
}

}  // namespace
