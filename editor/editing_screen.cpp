// The editing screen's cell lookup and row packing.
#include "editor/editing_screen.h"

#include <algorithm>

namespace ed::screen {

int CodeAt(int x, int y) {
  int code = kCellsPerRow * ((y - 3) / 21) + (x - 3) / 9;  // '/' cuts toward zero
  return std::clamp(code, 0, 255);
}

uint8_t PackRow(const uint8_t* segment, int offset, int columns, BitOrder order) {
  constexpr int kSegmentBytes = 65536;
  uint8_t row = 0;
  for (int i = 0; i < columns; ++i) {
    if (offset + i < kSegmentBytes && segment[offset + i] == kSetColour)
      row |= order == BitOrder::LeftmostLow ? (1u << i) : (0x80u >> i);
  }
  return row;
}

}  // namespace ed::screen
