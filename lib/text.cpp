// Text rendering with a font record: only the set glyph bits are written.
//
// A glyph row starts at the row offset 320 * (y + r) + x0, held as an
// unsigned 16-bit number; the pixel of column k goes to row offset + k,
// wrapped the same way. Text that runs off the right edge therefore goes on
// at the start of the next screen row, as it always did, and no offset ever
// leaves the 64 KiB segment. Positions are computed in unsigned 32-bit
// arithmetic, which agrees with the 16-bit wrap modulo 65536.
//
// A glyph row is written as one 8-byte blend: the ink where the row's bits
// are set, the bytes that were there elsewhere. Every pixel of one call gets
// the same colour, so the order of the writes never shows.
#include "lib/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "lib/font_record.h"
#include "machine/video.h"

namespace {

constexpr int kLowestTopRow = 197;
constexpr uint32_t kRowBytes = 320;

// The byte at 0-based index `index`; 0 past the end of a record whose header
// promises more rows than it holds.
uint8_t RecordByte(const std::string& font, size_t index) {
  return index < font.size() ? static_cast<uint8_t>(font[index]) : 0;
}

bool Drawable(int y, const std::string& font) {
  return font.size() >= fontrecord::kMinDrawnBytes && y >= 0 && y <= kLowestTopRow;
}

uint16_t RowOffset(int y, int r, uint32_t x0) {
  return static_cast<uint16_t>(kRowBytes * static_cast<uint32_t>(y + r) + x0);
}

// For each row pattern, the pixels it sets as 8 bytes of 0xFF in memory
// order; `leftBit` is the bit of the leftmost pixel (7 or 0).
using RowMasks = std::array<uint64_t, 256>;
static_assert(std::endian::native == std::endian::little, "row masks are laid out for little-endian memory");

constexpr RowMasks MakeRowMasks(int leftBit) {
  RowMasks masks{};
  for (int bits = 0; bits < 256; ++bits) {
    // Pixel k is byte k in memory: bits 8k..8k+7 on a little-endian machine.
    uint64_t mask = 0;
    for (int k = 0; k < 8; ++k) {
      const int bit = leftBit == 7 ? 7 - k : k;
      if ((bits >> bit) & 1) mask |= uint64_t{0xFF} << (8 * k);
    }
    masks[static_cast<size_t>(bits)] = mask;
  }
  return masks;
}

constexpr RowMasks kLeftBit7 = MakeRowMasks(7);  // fixed width fonts
constexpr RowMasks kLeftBit0 = MakeRowMasks(0);  // GL2

// Ink in the bytes of `mask` at `pixels`, the other bytes kept.
void Blend(uint8_t* pixels, uint64_t mask, uint64_t ink) {
  uint64_t old;
  std::memcpy(&old, pixels, 8);
  const uint64_t blended = (old & ~mask) | (ink & mask);
  std::memcpy(pixels, &blended, 8);
}

// One glyph with its top left pixel at row offset RowOffset(y, 0, x). The
// rows are unrolled so that each has a branch of its own for skipping it
// when blank: rows that are blank in most glyphs are then well predicted.
void DrawGlyph(uint8_t* segment, const uint8_t* rows, int height, int y, uint32_t x, unsigned shown,
               const RowMasks& masks, uint64_t ink) {
  const uint16_t top = RowOffset(y, 0, x);
  if (top + static_cast<int>(kRowBytes) * (height - 1) + 8 <= 65536) {  // no row reaches the segment's end
    uint8_t* pixels = segment + top;
#pragma GCC unroll 8
    for (int r = 0; r < height; ++r, pixels += kRowBytes) {
      const unsigned bits = rows[r] & shown;
      if (bits != 0) Blend(pixels, masks[bits], ink);
    }
    return;
  }
  // Byte by byte, each offset wrapped to the segment.
  for (int r = 0; r < height; ++r) {
    const uint64_t set = masks[rows[r] & shown];
    const uint16_t rowOffset = RowOffset(y, r, x);
    for (int k = 0; k < 8; ++k) {
      if ((set >> (8 * k)) & 0xFF) segment[static_cast<uint16_t>(rowOffset + k)] = static_cast<uint8_t>(ink);
    }
  }
}

// The record itself, or, when its header promises more rows than it holds,
// a copy in `padded` whose missing rows are blank.
const uint8_t* GlyphTable(const std::string& font, int height, std::string& padded) {
  using fontrecord::kHeaderBytes;
  const size_t length = kHeaderBytes + fontrecord::kGlyphCount * static_cast<size_t>(height);
  if (font.size() < length) {
    padded = font;
    padded.resize(length, '\0');
    return reinterpret_cast<const uint8_t*>(padded.data()) + kHeaderBytes;
  }
  return reinterpret_cast<const uint8_t*>(font.data()) + kHeaderBytes;
}

// A character's glyph rows and the column where it starts.
struct PlacedGlyph {
  const uint8_t* rows;
  uint32_t x;
};
constexpr size_t kBatch = 64;

// The even glyphs of a batch first, then the odd ones: neighbours share
// bytes, and a blend that reads bytes the one just before it wrote would
// wait for that write.
void DrawBatch(const PlacedGlyph* glyphs, size_t count, int y, int height, unsigned shown, const RowMasks& masks,
               uint64_t ink) {
  uint8_t* segment = machine::SegmentA000();
  for (size_t first = 0; first < 2; ++first) {
    for (size_t i = first; i < count; i += 2) {
      DrawGlyph(segment, glyphs[i].rows, height, y, glyphs[i].x, shown, masks, ink);
    }
  }
}

}  // namespace

void DrawText(int x, int y, int colour, const std::string& text, const std::string& font) {
  if (!Drawable(y, font)) return;
  const int height = RecordByte(font, 0);
  const int width = RecordByte(font, 1);
  const int spacing = RecordByte(font, 2);
  const int columns = std::min(width, 8);                   // a byte has no columns beyond 8
  const unsigned shown = (0xFFu << (8 - columns)) & 0xFFu;  // bit 7 is the leftmost pixel
  const uint64_t ink = 0x0101010101010101ULL * static_cast<uint8_t>(colour);
  std::string padded;
  const uint8_t* table = GlyphTable(font, height, padded);

  PlacedGlyph batch[kBatch];
  size_t count = 0;
  uint32_t x0 = static_cast<uint32_t>(x);
  for (unsigned char c : text) {
    batch[count++] = {table + static_cast<size_t>(c) * height, x0};
    if (count == kBatch) DrawBatch(batch, std::exchange(count, 0), y, height, shown, kLeftBit7, ink);
    x0 += static_cast<uint32_t>(width + spacing);
  }
  DrawBatch(batch, count, y, height, shown, kLeftBit7, ink);
}

void DrawTextProp(int x, int y, int colour, const std::string& text, const std::string& font) {
  if (!Drawable(y, font)) return;
  const int height = RecordByte(font, 0);
  const int spaceWidth = RecordByte(font, 1);
  const int spacing = RecordByte(font, 2);
  const uint64_t ink = 0x0101010101010101ULL * static_cast<uint8_t>(colour);
  std::string padded;
  const uint8_t* table = GlyphTable(font, height, padded);

  PlacedGlyph batch[kBatch];
  size_t count = 0;
  uint32_t pen = static_cast<uint32_t>(x);
  for (unsigned char c : text) {
    const uint8_t* rows = table + static_cast<size_t>(c) * height;
    uint8_t inkBits = 0;
    for (int r = 0; r < height; ++r) inkBits |= rows[r];
    if (inkBits != 0) {
      batch[count++] = {rows, pen};
      if (count == kBatch) DrawBatch(batch, std::exchange(count, 0), y, height, 0xFF, kLeftBit0, ink);  // bit 0 is the leftmost pixel
    }
    const int inkWidth = std::bit_width(inkBits);  // the highest bit of any row
    // A blank glyph leaves a gap of exactly the space width after the
    // spacing of the glyph before it; the step may be negative.
    const int advance = inkWidth == 0 ? spaceWidth - spacing : spacing + inkWidth;
    pen += static_cast<uint32_t>(advance);
  }
  DrawBatch(batch, count, y, height, 0xFF, kLeftBit0, ink);
}
