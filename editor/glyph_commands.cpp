// Clearing, mirroring, inverting and copying glyph cells, and the glyph
// clipboard, on the editing screen's frame buffer.
#include "editor/glyph_commands.h"

#include <algorithm>
#include <cstddef>

#include "editor/editing_screen.h"
#include "editor/editor.h"
#include "lib/screen.h"
#include "machine/video.h"

namespace ed {

namespace {

using screen::CellX;
using screen::CellY;
using screen::kClearColour;
using screen::kSetColour;

constexpr int kCellColumns = 8;

}  // namespace

// Cells lie in rows of 35 on a screen 320 bytes wide: code 36, row 2 gives x = 12, y = 24 + 2, so
// offset 320 * 26 + 12 = 8332.
uint8_t* CellRow(int code, int row) { return machine::SegmentA000() + 320 * (CellY(code) + row) + CellX(code); }

void ClearGlyph(int code, int cellWidth, int height) {
  FillBox(CellX(code), CellY(code), CellX(code) + cellWidth - 1, CellY(code) + height - 1, kClearColour);
}

// Reverses only the first cellWidth pixels of a row, so a second call restores the glyphs.
void MirrorGlyphs(int cellWidth, int height) {
  for (int code = 0; code < 256; ++code) {
    for (int r = 0; r < height; ++r) std::reverse(CellRow(code, r), CellRow(code, r) + cellWidth);
  }
}

void InvertGlyphs(int cellWidth, int height) {
  for (int code = 0; code < 256; ++code) {
    for (int r = 0; r < height; ++r) {
      uint8_t* row = CellRow(code, r);
      // Any colour other than kSetColour counts as clear and turns into a set pixel.
      for (int c = 0; c < cellWidth; ++c) row[c] = row[c] == kSetColour ? kClearColour : kSetColour;
    }
  }
}

void CopyGlyph(int source, int target, int height) {
  for (int r = 0; r < height; ++r) std::copy_n(CellRow(source, r), kCellColumns, CellRow(target, r));
}

void TakeGlyph(int code, int height) {
  // Zeroes every row first, since the loop below only adds bits and would otherwise keep those of
  // the previous glyph.
  state.glyphClipboard.assign(static_cast<size_t>(height), 0);
  for (int r = 0; r < height; ++r) {
    const uint8_t* row = CellRow(code, r);
    for (int c = 0; c < kCellColumns; ++c) {
      // Column c goes to bit c whatever the font's own bit order: columns 0 and 2 set give 1 + 4 =
      // 5.
      if (row[c] == kSetColour) state.glyphClipboard[static_cast<size_t>(r)] |= static_cast<uint8_t>(1u << c);
    }
  }
}

void PasteGlyph(int code, int cellWidth, int height) {
  for (int r = 0; r < height; ++r) {
    // The clipboard may come from a lower font; rows past its end read as 0 and are cleared.
    const unsigned bits = static_cast<size_t>(r) < state.glyphClipboard.size() ? state.glyphClipboard[static_cast<size_t>(r)] : 0u;
    uint8_t* row = CellRow(code, r);
    for (int c = 0; c < cellWidth; ++c) row[c] = (bits >> c) & 1 ? kSetColour : kClearColour;
  }
}

}  // namespace ed
