// The time to write KRAX16 (16 x 8, 256 glyphs) as a TrueType font and as
// WOFF2, each beside an anchor that shares none of the kit's code:
//
//   WriteTtf      trace the outlines, build every table (the kit)
//   FreeTypeTtf   FreeType opens that TrueType font and draws its 256
//                 glyphs from the outlines, monochrome (reading what was written)
//   WriteWoff2    the TrueType font and its WOFF2 (the kit and libwoff2)
//   BrotliTtf     Brotli alone packs the TrueType font at WOFF2's quality 11
//   WriteOtb, WriteWoff   the bitmap font and WOFF 1, for comparison
//
// Before the timings it prints the sizes in bytes of KRAX16 as OTB, TTF,
// WOFF and WOFF2.
#include <benchmark/benchmark.h>
#include <brotli/encode.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "convert/convert.h"

namespace {

const convert::GlyphSet& Krax16() {
  static const convert::GlyphSet set = [] {
    const std::string file = std::string(GLYPHRA_SOURCE_DIR) + "/FONTS/KRAX16.FNT";
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> notices;
    return convert::FitToKit(convert::ReadFont(convert::Format::Fnt, bytes, file), convert::FitRules{}, notices);
  }();
  return set;
}

std::string Write(convert::Format format) { return convert::WriteFont(format, Krax16(), {}, "KRAX16"); }

void Writing(benchmark::State& state, convert::Format format) {
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string font = Write(format);
    bytes = font.size();
    benchmark::DoNotOptimize(font.data());
  }
  state.counters["bytes"] = double(bytes);
}

void BM_WriteTtf(benchmark::State& state) { Writing(state, convert::Format::Outline); }
void BM_WriteWoff2(benchmark::State& state) { Writing(state, convert::Format::Woff2); }
void BM_WriteWoff(benchmark::State& state) { Writing(state, convert::Format::Woff); }
void BM_WriteOtb(benchmark::State& state) { Writing(state, convert::Format::Otb); }

void BM_FreeTypeTtf(benchmark::State& state) {
  const std::string ttf = Write(convert::Format::Outline);
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    state.SkipWithError("FreeType does not start");
    return;
  }
  for (auto _ : state) {
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(ttf.data()), FT_Long(ttf.size()), 0, &face) != 0) {
      state.SkipWithError("FreeType does not open the font");
      break;
    }
    FT_Set_Pixel_Sizes(face, 0, 16);
    for (FT_UInt glyph = 1; glyph <= 256; ++glyph) {
      FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING | FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
      benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
}

void BM_BrotliTtf(benchmark::State& state) {
  const std::string ttf = Write(convert::Format::Outline);
  std::string packed(BrotliEncoderMaxCompressedSize(ttf.size()), '\0');
  size_t size = 0;
  for (auto _ : state) {
    size = packed.size();
    BrotliEncoderCompress(11, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_FONT, ttf.size(), reinterpret_cast<const uint8_t*>(ttf.data()),
                          &size, reinterpret_cast<uint8_t*>(packed.data()));
    benchmark::DoNotOptimize(packed.data());
  }
  state.counters["bytes"] = double(size);
}

BENCHMARK(BM_WriteTtf)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreeTypeTtf)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteWoff2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrotliTtf)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteOtb)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteWoff)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::printf("KRAX16 in bytes: OTB %zu, TTF %zu, WOFF %zu, WOFF2 %zu\n", Write(convert::Format::Otb).size(),
              Write(convert::Format::Outline).size(), Write(convert::Format::Woff).size(), Write(convert::Format::Woff2).size());
  std::fflush(stdout);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
