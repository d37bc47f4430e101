#pragma once
// The editing screen's contract, for every part of the editor that draws on
// it or reads it back: where each glyph's cell lies, the two colours of a
// glyph's pixels, how a row of pixels packs into a byte in each bit order,
// and the buttons, drawn and hit-tested from the same rectangles.
#include <cstdint>

namespace ed::screen {

constexpr int kSetColour = 15;     // a set pixel of a glyph
constexpr int kClearColour = 237;  // a clear one

// 35 cells a row, each 9 x 21 pixels, from (3, 3).
constexpr int kCellsPerRow = 35;
constexpr int CellX(int code) { return 3 + 9 * (code % kCellsPerRow); }
constexpr int CellY(int code) { return 3 + 21 * (code / kCellsPerRow); }
// The glyph whose block holds (x, y); points past the last cell give 255,
// points above or left of the first give 0.
int CodeAt(int x, int y);

// Where a glyph row keeps its leftmost pixel: bit 7 in fixed-width fonts,
// bit 0 in GL2 fonts.
enum class BitOrder { LeftmostHigh,
                      LeftmostLow };
// The row byte of `columns` pixels of the 320 x 200 screen from `offset` on:
// a pixel of kSetColour sets its bit; offsets past the segment count clear.
uint8_t PackRow(const uint8_t* segment, int offset, int columns, BitOrder order);

struct Rect {
  int x1, y1, x2, y2;  // corners, both inclusive
  constexpr bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};
constexpr Rect kCharacterField{3, 179, 94, 196};   // "Zeichen:" and the character pointed at
constexpr Rect kSaveButton{106, 179, 213, 196};    // "F2 Speichern"
constexpr Rect kCancelButton{218, 179, 316, 196};  // "F10 Abbruch"

}  // namespace ed::screen
