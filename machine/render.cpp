// The picture of the current mode as RGB pixels.
#include "machine/render.h"

#include <array>

#include "machine/video.h"

namespace machine {
namespace {

uint32_t DacRgb(const std::array<uint8_t, 3>& c) {
  auto to8 = [](uint8_t v) { return uint32_t((v & 0x3F) * 255 / 63); };
  return (to8(c[0]) << 16) | (to8(c[1]) << 8) | to8(c[2]);
}

void RenderText(const Vga& v, Frame& out) {
  std::array<uint32_t, 16> colours;
  for (int i = 0; i < 16; ++i) colours[size_t(i)] = DacRgb(v.dac[v.attribute[size_t(i)]]);
  const int h = v.charHeight;
  out.width = 8 * v.textCols;
  out.height = h * v.textRows;
  out.rgb.resize(size_t(out.width) * out.height);
  for (int row = 0; row < v.textRows; ++row) {
    for (int col = 0; col < v.textCols; ++col) {
      const TextCell& cell = v.cells[size_t(row) * v.textCols + col];
      uint32_t fg = colours[cell.attr & 15];
      uint32_t bg = colours[(cell.attr >> 4) & 7];
      const uint8_t* glyph = v.charGen.data() + size_t(cell.ch) * h;
      uint32_t* px = out.rgb.data() + size_t(row * h) * out.width + size_t(col) * 8;
      for (int r = 0; r < h; ++r, px += out.width) {
        uint8_t bits = glyph[r];
        for (int k = 0; k < 8; ++k) px[k] = (bits & (0x80 >> k)) ? fg : bg;
      }
    }
  }
}

void Render13h(const Vga& v, Frame& out) {
  std::array<uint32_t, 256> colours;
  for (int i = 0; i < 256; ++i) colours[size_t(i)] = DacRgb(v.dac[size_t(i)]);
  out.width = 320;
  out.height = 200;
  out.rgb.resize(320 * 200);
  const uint8_t* src = v.planes[0].data();
  for (size_t i = 0; i < 320 * 200; ++i) out.rgb[i] = colours[src[i]];
}

void Render12h(const Vga& v, Frame& out) {
  std::array<uint32_t, 16> colours;
  for (int i = 0; i < 16; ++i) colours[size_t(i)] = DacRgb(v.dac[v.attribute[size_t(i)]]);
  out.width = 640;
  out.height = 480;
  out.rgb.resize(640 * 480);
  uint32_t* px = out.rgb.data();
  for (size_t offset = 0; offset < 80 * 480; ++offset, px += 8) {
    uint8_t p0 = v.planes[0][offset], p1 = v.planes[1][offset];
    uint8_t p2 = v.planes[2][offset], p3 = v.planes[3][offset];
    for (int k = 0; k < 8; ++k) {
      int bit = 7 - k;
      int value = ((p0 >> bit) & 1) | (((p1 >> bit) & 1) << 1) | (((p2 >> bit) & 1) << 2) | (((p3 >> bit) & 1) << 3);
      px[k] = colours[size_t(value)];
    }
  }
}

}  // namespace

void RenderFrame(Frame& out) {
  const Vga& v = GetVga();
  if (v.mode == 0x13)
    Render13h(v, out);
  else if (v.mode == 0x12)
    Render12h(v, out);
  else
    RenderText(v, out);
}

}  // namespace machine
