// The pointer arrow and the text cursor drawn into the window host's frame.
#include "hosts/picture_overlay.h"

#include <gtest/gtest.h>

#include "machine/render.h"
#include "machine/video.h"

namespace w = machine::hostpicture;

namespace {

machine::Frame Blank(int width, int height, uint32_t colour = 0x123456) {
  machine::Frame f;
  f.width = width;
  f.height = height;
  f.rgb.assign(size_t(width) * height, colour);
  return f;
}

uint32_t At(const machine::Frame& f, int x, int y) { return f.rgb[size_t(y) * f.width + x]; }

TEST(WindowOverlay, VirtualPositionToFramePixelPerMode) {
  struct Case {
    int frameW, frameH, maxX, maxY, vx, vy, fx, fy;
  };
  const Case cases[] = {
      {320, 200, 639, 199, 639, 199, 319, 199},  // mode 13h: two virtual units a pixel
      {320, 200, 639, 199, 1, 0, 0, 0},
      {640, 480, 639, 479, 639, 479, 639, 479},  // mode 12h: one to one
      {640, 400, 639, 199, 639, 199, 639, 398},  // text, 16-row cells: two pixel rows a unit
      {640, 400, 639, 399, 8, 8, 8, 8},          // text, 8-row cells (50 rows)
  };
  for (const Case& c : cases) {
    machine::Frame f = Blank(c.frameW, c.frameH);
    int fx, fy;
    w::VirtualToFrame(f, c.maxX, c.maxY, c.vx, c.vy, fx, fy);
    EXPECT_EQ(fx, c.fx) << c.frameW << "x" << c.frameH << " " << c.vx;
    EXPECT_EQ(fy, c.fy) << c.frameW << "x" << c.frameH << " " << c.vy;
  }
}

TEST(WindowOverlay, ArrowHasItsTipAtThePointAndIsClipped) {
  machine::Frame f = Blank(320, 200);
  w::DrawPointer(f, 10, 20);
  EXPECT_EQ(At(f, 10, 20), 0x000000u);  // tip: outline
  EXPECT_EQ(At(f, 11, 22), 0xFFFFFFu);  // inside
  EXPECT_EQ(At(f, 9, 20), 0x123456u);   // left of the tip: untouched
  EXPECT_EQ(At(f, 12, 20), 0x123456u);  // right of the tip's first row

  // At the bottom right corner only the tip shows; nothing is written outside.
  machine::Frame corner = Blank(320, 200);
  w::DrawPointer(corner, 319, 199);
  EXPECT_EQ(At(corner, 319, 199), 0x000000u);
  size_t changed = 0;
  for (uint32_t px : corner.rgb) changed += px != 0x123456u;
  EXPECT_EQ(changed, 1u);
  machine::Frame outside = Blank(320, 200);
  w::DrawPointer(outside, -30, -30);
  w::DrawPointer(outside, 400, 300);
  for (uint32_t px : outside.rgb) ASSERT_EQ(px, 0x123456u);
}

TEST(WindowOverlay, TextCursorUnderlinesItsCellInTheForegroundColour) {
  machine::SetVideoMode(0x03);
  machine::Vga& vga = machine::GetVga();
  vga.cursorRow = 2;
  vga.cursorCol = 5;
  vga.cells[2 * 80 + 5].attr = 0x1E;  // yellow on blue
  machine::Frame f;
  machine::RenderFrame(f);
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 400);
  const uint32_t blue = At(f, 40, 32);
  w::DrawTextCursor(f, vga);
  const uint32_t yellow = 0xFFFF55;
  EXPECT_EQ(At(f, 40, 32 + 13), yellow);
  EXPECT_EQ(At(f, 47, 32 + 14), yellow);
  EXPECT_EQ(At(f, 40, 32 + 12), blue);
  EXPECT_EQ(At(f, 40, 32 + 15), blue);
  EXPECT_EQ(At(f, 48, 32 + 13), 0x000000u);  // the next cell keeps its black

  machine::Frame hidden;
  machine::RenderFrame(hidden);
  std::vector<uint32_t> before = hidden.rgb;
  vga.cursorVisible = false;
  w::DrawTextCursor(hidden, vga);
  EXPECT_EQ(hidden.rgb, before);
  vga.cursorVisible = true;
  vga.cursorRow = 25;  // outside the screen
  w::DrawTextCursor(hidden, vga);
  EXPECT_EQ(hidden.rgb, before);
}

}  // namespace
