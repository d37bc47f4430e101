// Text rendering with a font record, one pixel write per set glyph bit.
//
// A glyph row starts at the row offset 320 * (y + r) + x0, held as an
// unsigned 16-bit number; the pixel of column k goes to row offset + k,
// wrapped the same way. Text that runs off the right edge therefore goes on
// at the start of the next screen row, as it always did, and no offset ever
// leaves the 64 KiB segment. Positions are computed in unsigned 32-bit
// arithmetic, which agrees with the 16-bit wrap modulo 65536.
#include "lib/text.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "machine/video.h"

namespace {

// Header plus 256 glyphs of at least 3 rows.
constexpr size_t kMinRecordLength = 3 + 256 * 3;
constexpr int kLowestTopRow = 197;
constexpr uint32_t kRowBytes = 320;

// The byte at 0-based index `index`; 0 past the end of a record whose header
// promises more rows than it holds.
uint8_t RecordByte(const std::string& font, size_t index) {
  return index < font.size() ? static_cast<uint8_t>(font[index]) : 0;
}

bool Drawable(int y, const std::string& font) {
  return font.size() >= kMinRecordLength && y >= 0 && y <= kLowestTopRow;
}

uint16_t RowOffset(int y, int r, uint32_t x0) {
  return static_cast<uint16_t>(kRowBytes * static_cast<uint32_t>(y + r) + x0);
}

void Plot(uint16_t rowOffset, int k, uint8_t colour) {
  machine::SegmentA000()[static_cast<uint16_t>(rowOffset + k)] = colour;
}

}  // namespace

void DrawText(int x, int y, int colour, const std::string& text, const std::string& font) {
  if (!Drawable(y, font)) return;
  const int height = RecordByte(font, 0);
  const int width = RecordByte(font, 1);
  const int spacing = RecordByte(font, 2);
  const int columns = std::min(width, 8);  // a byte has no columns beyond 8
  const auto ink = static_cast<uint8_t>(colour);

  uint32_t x0 = static_cast<uint32_t>(x);
  for (unsigned char c : text) {
    const size_t glyph = 3 + static_cast<size_t>(c) * height;
    for (int r = 0; r < height; ++r) {
      const uint8_t bits = RecordByte(font, glyph + r);
      if (bits == 0) continue;
      const uint16_t rowOffset = RowOffset(y, r, x0);
      for (int k = 0; k < columns; ++k) {
        if (bits & (0x80 >> k)) Plot(rowOffset, k, ink);  // bit 7 is the leftmost pixel
      }
    }
    x0 += static_cast<uint32_t>(width + spacing);
  }
}

void DrawTextProp(int x, int y, int colour, const std::string& text, const std::string& font) {
  if (!Drawable(y, font)) return;
  const int height = RecordByte(font, 0);
  const int spaceWidth = RecordByte(font, 1);
  const int spacing = RecordByte(font, 2);
  const auto ink = static_cast<uint8_t>(colour);

  uint32_t pen = static_cast<uint32_t>(x);
  for (unsigned char c : text) {
    const size_t glyph = 3 + static_cast<size_t>(c) * height;
    int inkWidth = 0;
    for (int r = 0; r < height; ++r) {
      const uint8_t bits = RecordByte(font, glyph + r);
      if (bits == 0) continue;
      inkWidth = std::max(inkWidth, static_cast<int>(std::bit_width(bits)));
      const uint16_t rowOffset = RowOffset(y, r, pen);
      for (int k = 0; k < 8; ++k) {
        if (bits & (1 << k)) Plot(rowOffset, k, ink);  // bit 0 is the leftmost pixel
      }
    }
    // A blank glyph leaves a gap of exactly the space width after the
    // spacing of the glyph before it; the step may be negative.
    const int advance = inkWidth == 0 ? spaceWidth - spacing : spacing + inkWidth;
    pen += static_cast<uint32_t>(advance);
  }
}
