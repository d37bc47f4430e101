// Mouse pointer and text cursor, drawn into a real-time host's frame.
#include "hosts/picture_overlay.h"

#include <array>

namespace machine::hostpicture {
namespace {

// 'X' outline, '.' inside, ' ' transparent.
constexpr std::array<const char*, 19> kArrow = {
    "X",
    "XX",
    "X.X",
    "X..X",
    "X...X",
    "X....X",
    "X.....X",
    "X......X",
    "X.......X",
    "X........X",
    "X.....XXXXX",
    "X..X..X",
    "X.X X..X",
    "XX  X..X",
    "X    X..X",
    "     X..X",
    "      X..X",
    "      X..X",
    "       XX",
};

uint32_t DacRgb(const Vga& vga, int index) {
  const auto& c = vga.dac[index & 255];
  // Scales 6 bits to 8, rounding down: 63 gives 255, 32 gives 129.
  const auto eight = [](uint8_t six) { return uint32_t((six & 0x3F) * 255 / 63); };
  return (eight(c[0]) << 16) | (eight(c[1]) << 8) | eight(c[2]);
}

}  // namespace

void VirtualToFrame(const Frame& frame, int maxX, int maxY, int vx, int vy, int& fx, int& fy) {
  // The range has maxX + 1 positions: with maxX 639 and a 320-pixel frame, 639 maps to 319. A
  // negative maximum gives 0, which also keeps the divisor above zero.
  fx = maxX >= 0 ? int(long(vx) * frame.width / (maxX + 1)) : 0;
  fy = maxY >= 0 ? int(long(vy) * frame.height / (maxY + 1)) : 0;
}

void DrawPointer(Frame& frame, int x, int y) {
  for (int row = 0; row < int(kArrow.size()); ++row) {
    int fy = y + row;
    if (fy < 0 || fy >= frame.height) continue;
    // The arrow's rows differ in length, so the terminator ends each one.
    for (int col = 0; kArrow[row][col] != '\0'; ++col) {
      int fx = x + col;
      char c = kArrow[row][col];
      if (c == ' ' || fx < 0 || fx >= frame.width) continue;
      // Black and white read the same with red and blue swapped, so no PixelOrder is needed here.
      frame.rgb[size_t(fy) * frame.width + fx] = c == 'X' ? 0x000000 : 0xFFFFFF;
    }
  }
}

void DrawTextCursor(Frame& frame, const Vga& vga, PixelOrder order) {
  if (!IsTextMode(vga.mode) || !vga.cursorVisible) return;
  if (vga.cursorRow < 0 || vga.cursorRow >= vga.textRows || vga.cursorCol < 0 ||
      vga.cursorCol >= vga.textCols)
    return;
  const int h = vga.charHeight;
  // The checks above leave textCols at least 1, so this division is defined.
  const int cellW = frame.width / vga.textCols;
  size_t cell = size_t(vga.cursorRow) * vga.textCols + vga.cursorCol;
  if (cellW <= 0 || cell >= vga.cells.size()) return;
  // The low four attribute bits pick an entry of vga.attribute, which in turn picks the DAC
  // register.
  uint32_t colour = InOrder(DacRgb(vga, vga.attribute[vga.cells[cell].attr & 15]), order);
  int first = h * 13 / 16, last = h * 14 / 16;
  if (last >= h) last = h - 1;
  for (int line = first; line <= last; ++line) {
    int fy = vga.cursorRow * h + line;
    if (fy < 0 || fy >= frame.height) continue;
    // cellW was rounded down, so even the last column's cell ends within the frame's row.
    for (int dx = 0; dx < cellW; ++dx) frame.rgb[size_t(fy) * frame.width + vga.cursorCol * cellW + dx] = colour;
  }
}

}  // namespace machine::hostpicture
