// The ways of turning mode 12h's bit planes into pixels: a table-driven one
// that runs anywhere, and byte shuffles of 16 (SSSE3) or 32 (AVX2) pixels
// a step where the processor has them.
#include "machine/planar_pixels.h"

#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && !defined(__EMSCRIPTEN__)
#define GLYPHRA_PLANAR_X86 1
#include <immintrin.h>
#endif

namespace machine::planar {
namespace {

constexpr size_t kRowBytes = 80;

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

// Eight pixels at a time: the four plane bytes give eight 4-bit values, and
// each byte of them (two neighbouring pixels) is looked up in a table of
// colour pairs made once per call. A row's values come first, so no store
// to the pixels lies between the loads from the planes.
void ConvertWithTables(const Colours& colours, const Planes& planes, int first, int last, uint32_t* out,
                       size_t pitch) {
  std::array<uint64_t, 256> pairs;  // two pixels as they lie in memory; low nibble: the left pixel
  for (size_t i = 0; i < 256; ++i) {
    const std::array<uint32_t, 2> pair = {colours[i & 15], colours[i >> 4]};
    std::memcpy(&pairs[i], pair.data(), sizeof pairs[i]);  // no std::bit_cast in emscripten's libc++
  }
  std::array<uint32_t, kRowBytes> values;
  for (int y = first; y <= last; ++y, out += pitch) {
    const size_t row = size_t(y) * kRowBytes;
    const uint8_t* p0 = planes[0] + row;
    const uint8_t* p1 = planes[1] + row;
    const uint8_t* p2 = planes[2] + row;
    const uint8_t* p3 = planes[3] + row;
    for (size_t i = 0; i < kRowBytes; ++i)
      values[i] = kNibbleSpread[0][p0[i]] | kNibbleSpread[1][p1[i]] | kNibbleSpread[2][p2[i]] | kNibbleSpread[3][p3[i]];
    uint32_t* px = out;
    for (const uint32_t eight : values) {
      std::memcpy(px, &pairs[eight & 0xFF], 8);
      std::memcpy(px + 2, &pairs[(eight >> 8) & 0xFF], 8);
      std::memcpy(px + 4, &pairs[(eight >> 16) & 0xFF], 8);
      std::memcpy(px + 6, &pairs[eight >> 24], 8);
      px += 8;
    }
  }
}

#ifdef GLYPHRA_PLANAR_X86
// The colours' four bytes (blue, green, red and the top one, or in the
// canvas's order red, green, blue, alpha), each as a 16-entry shuffle table.
struct ChannelTables {
  alignas(16) std::array<std::array<uint8_t, 16>, 4> channel;
  explicit ChannelTables(const Colours& colours) {
    for (size_t i = 0; i < 16; ++i)
      for (size_t c = 0; c < 4; ++c) channel[c][i] = uint8_t(colours[i] >> (8 * c));
  }
};

// Sixteen pixels at a time with byte shuffles: each plane's two bytes
// become one mask byte a pixel, the masks its 4-bit value, and the value
// picks each pixel's blue, green and red from a 16-entry table.
__attribute__((target("ssse3"))) void ConvertWithSsse3(const Colours& colours, const Planes& planes, int first,
                                                       int last, uint32_t* out, size_t pitch) {
  const ChannelTables tables(colours);
  const __m128i blue = _mm_load_si128(reinterpret_cast<const __m128i*>(tables.channel[0].data()));
  const __m128i green = _mm_load_si128(reinterpret_cast<const __m128i*>(tables.channel[1].data()));
  const __m128i red = _mm_load_si128(reinterpret_cast<const __m128i*>(tables.channel[2].data()));
  const __m128i top = _mm_load_si128(reinterpret_cast<const __m128i*>(tables.channel[3].data()));
  const __m128i spread = _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1);
  const __m128i bit = _mm_setr_epi8(char(0x80), 0x40, 0x20, 0x10, 8, 4, 2, 1, char(0x80), 0x40, 0x20, 0x10, 8, 4, 2,
                                    1);  // the leftmost pixel is bit 7
  const __m128i zero = _mm_setzero_si128();
  for (int y = first; y <= last; ++y, out += pitch) {
    const size_t row = size_t(y) * kRowBytes;
    auto* px = reinterpret_cast<__m128i*>(out);
    for (size_t i = 0; i < kRowBytes; i += 2, px += 4) {
      __m128i value = zero;
      for (size_t plane = 0; plane < 4; ++plane) {
        const uint8_t* bytes = planes[plane] + row + i;
        const __m128i both = _mm_shuffle_epi8(_mm_cvtsi32_si128(bytes[0] | bytes[1] << 8), spread);
        const __m128i set = _mm_cmpeq_epi8(_mm_and_si128(both, bit), bit);
        value = _mm_or_si128(value, _mm_and_si128(set, _mm_set1_epi8(char(1 << plane))));
      }
      const __m128i b = _mm_shuffle_epi8(blue, value), g = _mm_shuffle_epi8(green, value);
      const __m128i r = _mm_shuffle_epi8(red, value), t = _mm_shuffle_epi8(top, value);
      const __m128i bgLow = _mm_unpacklo_epi8(b, g), bgHigh = _mm_unpackhi_epi8(b, g);
      const __m128i rLow = _mm_unpacklo_epi8(r, t), rHigh = _mm_unpackhi_epi8(r, t);
      _mm_storeu_si128(px, _mm_unpacklo_epi16(bgLow, rLow));
      _mm_storeu_si128(px + 1, _mm_unpackhi_epi16(bgLow, rLow));
      _mm_storeu_si128(px + 2, _mm_unpacklo_epi16(bgHigh, rHigh));
      _mm_storeu_si128(px + 3, _mm_unpackhi_epi16(bgHigh, rHigh));
    }
  }
}

// Which of the 32 pixels of four plane bytes each byte of a 256-bit
// register stands for. AVX2 unpacks each 128-bit half on its own, so the
// halves take turns at groups of four pixels: then every unpacked result
// below holds eight neighbouring pixels, in order.
constexpr int PixelOf(size_t byte) { return int(byte % 16 / 4 * 8 + byte / 16 * 4 + byte % 4); }
constexpr std::array<uint8_t, 32> MakeAvx2Spread(bool bits) {
  std::array<uint8_t, 32> table{};
  for (size_t i = 0; i < 32; ++i) table[i] = uint8_t(bits ? 0x80 >> (PixelOf(i) % 8) : PixelOf(i) / 8);
  return table;
}
alignas(32) constexpr std::array<uint8_t, 32> kAvx2Byte = MakeAvx2Spread(false);  // the pixel's plane byte
alignas(32) constexpr std::array<uint8_t, 32> kAvx2Bit = MakeAvx2Spread(true);    // and its bit there

// Thirty-two pixels at a time, as the SSSE3 way does sixteen: each plane's
// four bytes, copied into every dword, are shuffled so that each byte holds
// its pixel's plane byte, which the pixel's bit turns into a mask.
__attribute__((target("avx2"))) void ConvertWithAvx2(const Colours& colours, const Planes& planes, int first,
                                                     int last, uint32_t* out, size_t pitch) {
  const ChannelTables tables(colours);
  const auto* channel = reinterpret_cast<const __m128i*>(tables.channel.data());
  const __m256i blue = _mm256_broadcastsi128_si256(_mm_load_si128(channel));
  const __m256i green = _mm256_broadcastsi128_si256(_mm_load_si128(channel + 1));
  const __m256i red = _mm256_broadcastsi128_si256(_mm_load_si128(channel + 2));
  const __m256i top = _mm256_broadcastsi128_si256(_mm_load_si128(channel + 3));
  const __m256i spread = _mm256_load_si256(reinterpret_cast<const __m256i*>(kAvx2Byte.data()));
  const __m256i bit = _mm256_load_si256(reinterpret_cast<const __m256i*>(kAvx2Bit.data()));
  const __m256i zero = _mm256_setzero_si256();
  for (int y = first; y <= last; ++y, out += pitch) {
    const size_t row = size_t(y) * kRowBytes;
    auto* px = reinterpret_cast<__m256i*>(out);
    for (size_t i = 0; i < kRowBytes; i += 4, px += 4) {
      __m256i value = zero;
      for (size_t plane = 0; plane < 4; ++plane) {
        int32_t four;
        std::memcpy(&four, planes[plane] + row + i, 4);
        const __m256i bytes = _mm256_shuffle_epi8(_mm256_set1_epi32(four), spread);
        const __m256i set = _mm256_cmpeq_epi8(_mm256_and_si256(bytes, bit), bit);
        value = _mm256_or_si256(value, _mm256_and_si256(set, _mm256_set1_epi8(char(1 << plane))));
      }
      const __m256i b = _mm256_shuffle_epi8(blue, value), g = _mm256_shuffle_epi8(green, value);
      const __m256i r = _mm256_shuffle_epi8(red, value), t = _mm256_shuffle_epi8(top, value);
      const __m256i bgLow = _mm256_unpacklo_epi8(b, g), bgHigh = _mm256_unpackhi_epi8(b, g);
      const __m256i rLow = _mm256_unpacklo_epi8(r, t), rHigh = _mm256_unpackhi_epi8(r, t);
      _mm256_storeu_si256(px, _mm256_unpacklo_epi16(bgLow, rLow));
      _mm256_storeu_si256(px + 1, _mm256_unpackhi_epi16(bgLow, rLow));
      _mm256_storeu_si256(px + 2, _mm256_unpacklo_epi16(bgHigh, rHigh));
      _mm256_storeu_si256(px + 3, _mm256_unpackhi_epi16(bgHigh, rHigh));
    }
  }
}
#endif

std::vector<Way> FindWays() {
  std::vector<Way> ways;
#ifdef GLYPHRA_PLANAR_X86
  if (__builtin_cpu_supports("avx2")) ways.push_back({"avx2", ConvertWithAvx2});
  if (__builtin_cpu_supports("ssse3")) ways.push_back({"ssse3", ConvertWithSsse3});
#endif
  ways.push_back({"tables", ConvertWithTables});
  return ways;
}

}  // namespace

const std::vector<Way>& Ways() {
  static const std::vector<Way> ways = FindWays();
  return ways;
}

}  // namespace machine::planar
