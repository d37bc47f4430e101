// Screen modes and the drawing primitives of the 320x200x256 frame buffer.
// All writes go to segment A000h, the one write target there is; in text
// mode they land in graphics memory and show nothing.
#include "lib/screen.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "machine/console.h"
#include "machine/input.h"
#include "machine/video.h"

namespace {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;

// One block write of `count` bytes of `colour` at `offset` of the segment.
void WriteRun(int offset, int count, int colour) {
  if (count <= 0) return;
  std::memset(machine::SegmentA000() + offset, static_cast<uint8_t>(colour), static_cast<size_t>(count));
}

// Swaps reversed corners in the caller's variables; true when the rectangle
// lies wholly on the screen (a partly visible one is dropped whole).
bool NormaliseBox(int& x1, int& y1, int& x2, int& y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  return x1 >= 0 && x2 < kScreenWidth && y1 >= 0 && y2 < kScreenHeight;
}

}  // namespace

void SetScreen(int mode) {
  if (mode == kScreenText) {
    machine::SetVideoMode(machine::kMode80x25Text);
    machine::ResetWindow();
    machine::Cls();
  } else if (mode == kScreen320x200) {
    machine::SetVideoMode(machine::kMode320x200x256);
  } else {
    machine::SetVideoMode(mode);
  }
}

void ClearScreen(int colour) {
  WriteRun(0, kScreenWidth * kScreenHeight, colour);
  machine::DropUnseenButtonChanges();  // a click on the old picture is not one on the new
}

void PutPixel(int x, int y, int colour) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
  machine::SegmentA000()[kScreenWidth * y + x] = static_cast<uint8_t>(colour);
}

void FillBox(int& x1, int& y1, int& x2, int& y2, int colour) {
  if (!NormaliseBox(x1, y1, x2, y2)) return;
  if (x1 == 0 && x2 == kScreenWidth - 1) {  // whole rows lie end to end: one block write
    WriteRun(kScreenWidth * y1, kScreenWidth * (y2 - y1 + 1), colour);
    return;
  }
  for (int y = y1; y <= y2; ++y) WriteRun(kScreenWidth * y + x1, x2 - x1 + 1, colour);
}

void FillBox(const int& x1, const int& y1, const int& x2, const int& y2, int colour) {
  int ax = x1, ay = y1, bx = x2, by = y2;
  FillBox(ax, ay, bx, by, colour);
}

void DrawBox(int& x1, int& y1, int& x2, int& y2, int colour, int fillColour) {
  if (!NormaliseBox(x1, y1, x2, y2)) return;
  for (int y = y1 + 1; y < y2; ++y) {
    PutPixel(x1, y, colour);
    PutPixel(x2, y, colour);
  }
  WriteRun(kScreenWidth * y1 + x1, x2 - x1 + 1, colour);
  WriteRun(kScreenWidth * y2 + x1, x2 - x1 + 1, colour);
  if (fillColour < 0) return;  // -1: outline only
  for (int y = y1 + 1; y < y2; ++y) WriteRun(kScreenWidth * y + x1 + 1, x2 - x1 - 1, fillColour);
}

void DrawBox(const int& x1, const int& y1, const int& x2, const int& y2, int colour, int fillColour) {
  int ax = x1, ay = y1, bx = x2, by = y2;
  DrawBox(ax, ay, bx, by, colour, fillColour);
}
