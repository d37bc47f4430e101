// The picture of the current mode as RGB pixels.
#include "machine/render.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "machine/planar_pixels.h"
#include "machine/video.h"

namespace machine {
namespace {

// Scales each 6-bit DAC level to 8 bits, rounding down: 63 becomes 255, 32 becomes 129. The two
// upper bits of the stored byte are ignored.
uint32_t DacRgb(const std::array<uint8_t, 3>& c) {
  auto to8 = [](uint8_t v) { return uint32_t((v & 0x3F) * 255 / 63); };
  return (to8(c[0]) << 16) | (to8(c[1]) << 8) | to8(c[2]);
}

// Where the rendered rows go: row `first` at `rows`, each next row `pitch`
// pixels further on. Nothing outside first..last is written.
struct Target {
  uint32_t* rows;
  size_t pitch;
  int first, last;
  PixelOrder order;
  // The pixel order is applied here, when the colour tables are built, so the pixel loops only
  // copy finished values.
  uint32_t Colour(const std::array<uint8_t, 3>& dac) const { return InOrder(DacRgb(dac), order); }
  // y must not be below first: the difference is turned into an unsigned size.
  uint32_t* Row(int y) const { return rows + size_t(y - first) * pitch; }
};

void RenderText(const Vga& v, const Target& t) {
  std::array<uint32_t, 16> colours;
  // Two lookups: the colour number picks an attribute register, whose value picks the DAC entry.
  for (int i = 0; i < 16; ++i) colours[size_t(i)] = t.Colour(v.dac[v.attribute[size_t(i)]]);
  const int h = v.charHeight;
  for (int row = t.first / h; row < v.textRows && row * h <= t.last; ++row) {
    // The glyph rows of this text row that fall into first..last. With h = 16 and pixel rows 20 to
    // 40, text row 1 draws glyph rows 4 to 15 and text row 2 draws 0 to 8.
    const int r0 = std::max(t.first - row * h, 0), r1 = std::min(t.last - row * h, h - 1);
    for (int col = 0; col < v.textCols; ++col) {
      const TextCell& cell = v.cells[size_t(row) * v.textCols + col];
      const uint32_t fg = colours[cell.attr & 15];
      // Three bits only, so the background is one of the first eight colours and the attribute's
      // bit 7 has no effect on the picture.
      const uint32_t bg = colours[(cell.attr >> 4) & 7];
      // Two pixels at a time: a pair of glyph bits (the left one higher) picks one of four colour pairs.
      const std::array<std::array<uint32_t, 2>, 4> pairs = {{{bg, bg}, {bg, fg}, {fg, bg}, {fg, fg}}};
      // Glyphs lie h bytes apart, one byte a row, so the character height is also the stride of
      // the table.
      const uint8_t* glyph = v.charGen.data() + size_t(cell.ch) * h;
      for (int r = r0; r <= r1; ++r) {
        uint32_t* px = t.Row(row * h + r) + size_t(col) * 8;
        const unsigned bits = glyph[r];
        // For the glyph byte 0xB0 the pairs are 2, 3, 0, 0: fg bg, fg fg, then four pixels of bg.
        std::memcpy(px, pairs[bits >> 6].data(), 8);
        std::memcpy(px + 2, pairs[(bits >> 4) & 3].data(), 8);
        std::memcpy(px + 4, pairs[(bits >> 2) & 3].data(), 8);
        std::memcpy(px + 6, pairs[bits & 3].data(), 8);
      }
    }
  }
}

// One byte a pixel, all in plane 0, 320 to a row. The byte indexes the DAC directly, without the
// attribute registers.
void Render13h(const Vga& v, const Target& t) {
  std::array<uint32_t, 256> colours;
  for (int i = 0; i < 256; ++i) colours[size_t(i)] = t.Colour(v.dac[size_t(i)]);
  for (int y = t.first; y <= t.last; ++y) {
    const uint8_t* src = v.planes[0].data() + size_t(y) * 320;
    uint32_t* px = t.Row(y);
    for (int x = 0; x < 320; ++x) px[x] = colours[src[x]];
  }
}

// Mode 12h's 16 colours, through the attribute registers and the DAC, in
// the fastest way this processor has.
void Render12h(const Vga& v, const Target& t) {
  planar::Colours colours;
  for (int i = 0; i < 16; ++i) colours[size_t(i)] = t.Colour(v.dac[v.attribute[size_t(i)]]);
  // Chosen on the first call and kept. The list always ends with the table-driven way, so front()
  // exists on every processor.
  static const planar::Converter convert = planar::Ways().front().convert;
  convert(colours, {v.planes[0].data(), v.planes[1].data(), v.planes[2].data(), v.planes[3].data()}, t.first, t.last,
          t.rows, t.pitch);
}

}  // namespace

// The text size follows the loaded font: 80 columns and 25 rows of 16-line characters give 640 x
// 400.
void FrameSize(int& width, int& height) {
  const Vga& v = GetVga();
  if (v.mode == kMode320x200x256) {
    width = 320, height = 200;
  } else if (v.mode == kMode640x480x16) {
    width = 640, height = 480;
  } else {
    width = 8 * v.textCols, height = v.charHeight * v.textRows;
  }
}

void RenderFrame(Frame& out) { RenderFrameRows(out, 0, std::numeric_limits<int>::max()); }

void RenderFrameRows(Frame& out, int first, int last, PixelOrder order) {
  int w, h;
  FrameSize(w, h);
  // After a change of size the old pixels no longer fit the layout, so the requested range is
  // replaced by the whole picture.
  if (out.width != w || out.height != h || out.rgb.size() != size_t(w) * h) {
    out.width = w;
    out.height = h;
    out.rgb.resize(size_t(w) * h);
    first = 0;
    last = h - 1;
  }
  // Clamping makes RenderFrame's huge last row the bottom one; a range wholly off the picture
  // leaves first > last and draws nothing.
  first = std::max(first, 0);
  last = std::min(last, h - 1);
  if (first <= last) RenderRowsTo(out.rgb.data() + size_t(first) * w, w, first, last, order);
}

// Does no clamping: the caller keeps first..last inside the picture and provides room for each
// row. The pitch counts pixels, not bytes, and may exceed the picture's width.
void RenderRowsTo(uint32_t* rows, int pitch, int first, int last, PixelOrder order) {
  const Vga& v = GetVga();
  const Target t{rows, size_t(pitch), first, last, order};
  if (v.mode == kMode320x200x256)
    Render13h(v, t);
  else if (v.mode == kMode640x480x16)
    Render12h(v, t);
  else
    RenderText(v, t);
}

}  // namespace machine
