// The picture of the current mode as RGB pixels.
#include "machine/render.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

#include "machine/video.h"

#if (defined(__x86_64__) || defined(__i386__)) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>
#endif

namespace machine {
namespace {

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
  uint32_t* Row(int y) const { return rows + size_t(y - first) * pitch; }
};

void RenderText(const Vga& v, const Target& t) {
  std::array<uint32_t, 16> colours;
  for (int i = 0; i < 16; ++i) colours[size_t(i)] = DacRgb(v.dac[v.attribute[size_t(i)]]);
  const int h = v.charHeight;
  for (int row = t.first / h; row < v.textRows && row * h <= t.last; ++row) {
    const int r0 = std::max(t.first - row * h, 0), r1 = std::min(t.last - row * h, h - 1);
    for (int col = 0; col < v.textCols; ++col) {
      const TextCell& cell = v.cells[size_t(row) * v.textCols + col];
      const uint32_t fg = colours[cell.attr & 15];
      const uint32_t bg = colours[(cell.attr >> 4) & 7];
      // Two pixels at a time: a pair of glyph bits (the left one higher) picks one of four colour pairs.
      const std::array<std::array<uint32_t, 2>, 4> pairs = {{{bg, bg}, {bg, fg}, {fg, bg}, {fg, fg}}};
      const uint8_t* glyph = v.charGen.data() + size_t(cell.ch) * h;
      for (int r = r0; r <= r1; ++r) {
        uint32_t* px = t.Row(row * h + r) + size_t(col) * 8;
        const unsigned bits = glyph[r];
        std::memcpy(px, pairs[bits >> 6].data(), 8);
        std::memcpy(px + 2, pairs[(bits >> 4) & 3].data(), 8);
        std::memcpy(px + 4, pairs[(bits >> 2) & 3].data(), 8);
        std::memcpy(px + 6, pairs[bits & 3].data(), 8);
      }
    }
  }
}

void Render13h(const Vga& v, const Target& t) {
  std::array<uint32_t, 256> colours;
  for (int i = 0; i < 256; ++i) colours[size_t(i)] = DacRgb(v.dac[size_t(i)]);
  for (int y = t.first; y <= t.last; ++y) {
    const uint8_t* src = v.planes[0].data() + size_t(y) * 320;
    uint32_t* px = t.Row(y);
    for (int x = 0; x < 320; ++x) px[x] = colours[src[x]];
  }
}

// For each plane and each of its bytes, the byte's 8 bits spread to the
// plane's bit of 8 nibbles: the leftmost pixel (bit 7) to the lowest nibble.
constexpr std::array<std::array<uint32_t, 256>, 4> MakeNibbleSpread() {
  std::array<std::array<uint32_t, 256>, 4> spread{};
  for (size_t plane = 0; plane < 4; ++plane) {
    for (int b = 0; b < 256; ++b) {
      for (int k = 0; k < 8; ++k) spread[plane][size_t(b)] |= uint32_t((b >> (7 - k)) & 1) << (4 * k + plane);
    }
  }
  return spread;
}
constexpr std::array<std::array<uint32_t, 256>, 4> kNibbleSpread = MakeNibbleSpread();

// Mode 12h's 16 colours, each as it lies in memory.
std::array<uint32_t, 16> Colours12h(const Vga& v) {
  std::array<uint32_t, 16> colours;
  for (int i = 0; i < 16; ++i) colours[size_t(i)] = DacRgb(v.dac[v.attribute[size_t(i)]]);
  return colours;
}

#if (defined(__x86_64__) || defined(__i386__)) && !defined(__EMSCRIPTEN__)
#define GLYPHRA_RENDER_SSSE3 1
// Sixteen pixels at a time with byte shuffles: each plane's two bytes
// become one mask byte a pixel, the masks its 4-bit value, and the value
// picks each pixel's blue, green and red from a 16-entry table.
__attribute__((target("ssse3"))) void Render12hSsse3(const Vga& v, const Target& t) {
  const std::array<uint32_t, 16> colours = Colours12h(v);
  alignas(16) std::array<std::array<uint8_t, 16>, 3> channel;  // blue, green, red
  for (size_t i = 0; i < 16; ++i)
    for (size_t c = 0; c < 3; ++c) channel[c][i] = uint8_t(colours[i] >> (8 * c));
  const __m128i blue = _mm_load_si128(reinterpret_cast<const __m128i*>(channel[0].data()));
  const __m128i green = _mm_load_si128(reinterpret_cast<const __m128i*>(channel[1].data()));
  const __m128i red = _mm_load_si128(reinterpret_cast<const __m128i*>(channel[2].data()));
  const __m128i spread = _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1);
  const __m128i bit = _mm_setr_epi8(char(0x80), 0x40, 0x20, 0x10, 8, 4, 2, 1, char(0x80), 0x40, 0x20, 0x10, 8, 4, 2,
                                    1);  // the leftmost pixel is bit 7
  const __m128i zero = _mm_setzero_si128();
  for (int y = t.first; y <= t.last; ++y) {
    const size_t row = size_t(y) * 80;
    auto* px = reinterpret_cast<__m128i*>(t.Row(y));
    for (size_t i = 0; i < 80; i += 2, px += 4) {
      __m128i value = zero;
      for (size_t plane = 0; plane < 4; ++plane) {
        const uint8_t* bytes = v.planes[plane].data() + row + i;
        const __m128i both = _mm_shuffle_epi8(_mm_cvtsi32_si128(bytes[0] | bytes[1] << 8), spread);
        const __m128i set = _mm_cmpeq_epi8(_mm_and_si128(both, bit), bit);
        value = _mm_or_si128(value, _mm_and_si128(set, _mm_set1_epi8(char(1 << plane))));
      }
      const __m128i b = _mm_shuffle_epi8(blue, value), g = _mm_shuffle_epi8(green, value);
      const __m128i r = _mm_shuffle_epi8(red, value);
      const __m128i bgLow = _mm_unpacklo_epi8(b, g), bgHigh = _mm_unpackhi_epi8(b, g);
      const __m128i rLow = _mm_unpacklo_epi8(r, zero), rHigh = _mm_unpackhi_epi8(r, zero);
      _mm_storeu_si128(px, _mm_unpacklo_epi16(bgLow, rLow));
      _mm_storeu_si128(px + 1, _mm_unpackhi_epi16(bgLow, rLow));
      _mm_storeu_si128(px + 2, _mm_unpacklo_epi16(bgHigh, rHigh));
      _mm_storeu_si128(px + 3, _mm_unpackhi_epi16(bgHigh, rHigh));
    }
  }
}
#endif

// Eight pixels at a time: the four plane bytes give eight 4-bit values, and
// each byte of them (two neighbouring pixels) is looked up in a table of
// colour pairs made once per frame. A row's values come first, so no store
// to the pixels lies between the loads from the planes.
void Render12h(const Vga& v, const Target& t) {
#ifdef GLYPHRA_RENDER_SSSE3
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
  if (ssse3) return Render12hSsse3(v, t);
#endif
  const std::array<uint32_t, 16> colours = Colours12h(v);
  std::array<uint64_t, 256> pairs;  // two pixels as they lie in memory; low nibble: the left pixel
  for (size_t i = 0; i < 256; ++i) {
    const std::array<uint32_t, 2> pair = {colours[i & 15], colours[i >> 4]};
    std::memcpy(&pairs[i], pair.data(), sizeof pairs[i]);  // no std::bit_cast in emscripten's libc++
  }
  std::array<uint32_t, 80> values;
  for (int y = t.first; y <= t.last; ++y) {
    const size_t row = size_t(y) * 80;
    const uint8_t* p0 = v.planes[0].data() + row;
    const uint8_t* p1 = v.planes[1].data() + row;
    const uint8_t* p2 = v.planes[2].data() + row;
    const uint8_t* p3 = v.planes[3].data() + row;
    for (size_t i = 0; i < 80; ++i)
      values[i] = kNibbleSpread[0][p0[i]] | kNibbleSpread[1][p1[i]] | kNibbleSpread[2][p2[i]] | kNibbleSpread[3][p3[i]];
    uint32_t* px = t.Row(y);
    for (const uint32_t eight : values) {
      std::memcpy(px, &pairs[eight & 0xFF], 8);
      std::memcpy(px + 2, &pairs[(eight >> 8) & 0xFF], 8);
      std::memcpy(px + 4, &pairs[(eight >> 16) & 0xFF], 8);
      std::memcpy(px + 6, &pairs[eight >> 24], 8);
      px += 8;
    }
  }
}

}  // namespace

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

void RenderFrameRows(Frame& out, int first, int last) {
  int w, h;
  FrameSize(w, h);
  if (out.width != w || out.height != h || out.rgb.size() != size_t(w) * h) {
    out.width = w;
    out.height = h;
    out.rgb.resize(size_t(w) * h);
    first = 0;
    last = h - 1;
  }
  first = std::max(first, 0);
  last = std::min(last, h - 1);
  if (first <= last) RenderRowsTo(out.rgb.data() + size_t(first) * w, w, first, last);
}

void RenderRowsTo(uint32_t* rows, int pitch, int first, int last) {
  const Vga& v = GetVga();
  const Target t{rows, size_t(pitch), first, last};
  if (v.mode == kMode320x200x256)
    Render13h(v, t);
  else if (v.mode == kMode640x480x16)
    Render12h(v, t);
  else
    RenderText(v, t);
}

}  // namespace machine
