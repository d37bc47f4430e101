// The drawing primitives against the memory operations that bound them, in
// the same run: each primitive "X" has a partner "X:limit" that writes the
// same bytes of the same frame buffer the plainest way there is.
//
//   ClearScreen, FillBox (whole screen)   memset of the 64000 bytes
//   DrawText, DrawTextProp (screen full)  one byte store per pixel the text sets,
//                                         to the same offsets, in a plain loop
//   FillCircle                            memset of each row of the disc
//
// The text figures count the pixels the text sets (items per second).
// bench/run_all.sh prints the ratios X / X:limit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "lib/screen.h"
#include "lib/shapes.h"
#include "lib/text.h"
#include "machine/pc.h"
#include "machine/video.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kScreenBytes = kWidth * kHeight;
constexpr int kInk = 15;
const char* const kSample = "Franz jagt im komplett verwahrlosten Taxi quer durch Bayern. 0123456789 ";

std::string ReadFont(const char* name) {
  std::ifstream in(std::string(GLYPHRA_SOURCE_DIR) + "/FONTS/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void ClearFrame() { std::memset(machine::SegmentA000(), 0, kScreenBytes); }

// The offsets of every pixel that is not 0, row by row.
std::vector<uint16_t> SetPixels() {
  std::vector<uint16_t> offsets;
  const uint8_t* screen = machine::SegmentA000();
  for (int i = 0; i < kScreenBytes; ++i) {
    if (screen[i] != 0) offsets.push_back(static_cast<uint16_t>(i));
  }
  return offsets;
}

// Each screen row's run of set pixels, as (offset, length).
std::vector<std::pair<int, int>> SetRuns() {
  std::vector<std::pair<int, int>> runs;
  const uint8_t* screen = machine::SegmentA000();
  for (int y = 0; y < kHeight; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < kWidth; ++x) {
      if (screen[kWidth * y + x] != 0) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first >= 0) runs.emplace_back(kWidth * y + first, last - first + 1);
  }
  return runs;
}

// Lines of the sample text that fill the screen: one line every `height`
// rows, each as long as fits in 320 pixels with `advance` per character.
template <typename Advance>
std::vector<std::string> ScreenOfText(int height, Advance advance) {
  std::vector<std::string> lines;
  const std::string sample = kSample;
  size_t next = 0;
  for (int y = 0; y + height <= kHeight; y += height) {
    std::string line;
    for (int pen = 0;;) {
      const char c = sample[next % sample.size()];
      const int step = advance(static_cast<unsigned char>(c));
      if (pen + 8 > kWidth) break;
      line += c;
      pen += step;
      ++next;
    }
    lines.push_back(line);
  }
  return lines;
}

struct TextCase {
  std::string font;
  int height = 0;
  std::vector<std::string> lines;
  std::vector<uint16_t> offsets;  // the pixels the whole screen of text sets
};

using DrawFn = void (*)(int, int, int, const std::string&, const std::string&);

void DrawScreen(const TextCase& t, DrawFn draw) {
  for (size_t i = 0; i < t.lines.size(); ++i) draw(0, static_cast<int>(i) * t.height, kInk, t.lines[i], t.font);
}

TextCase MakeTextCase(const char* fontFile, bool proportional, DrawFn draw) {
  TextCase t;
  t.font = ReadFont(fontFile);
  if (t.font.size() < 3) return t;
  t.height = static_cast<unsigned char>(t.font[0]);
  const int width = static_cast<unsigned char>(t.font[1]);
  const int spacing = static_cast<unsigned char>(t.font[2]);
  if (t.height == 0 || t.font.size() < 3 + 256 * static_cast<size_t>(t.height)) return t;
  t.lines = ScreenOfText(t.height, [&](unsigned char c) {
    if (!proportional) return width + spacing;
    int ink = 0;
    for (int r = 0; r < t.height; ++r) ink = std::max(ink, int(std::bit_width(uint8_t(t.font[3 + c * t.height + r]))));
    return ink == 0 ? width - spacing : spacing + ink;  // as DrawTextProp advances
  });
  ClearFrame();
  DrawScreen(t, draw);
  t.offsets = SetPixels();
  return t;
}

const TextCase& FixedText() {
  static const TextCase t = MakeTextCase("standard.gl1", false, DrawText);
  return t;
}

const TextCase& PropText() {
  static const TextCase t = MakeTextCase("old-germ.gl2", true, DrawTextProp);
  return t;
}

void BM_ClearScreen(benchmark::State& state) {
  int colour = 0;
  for (auto _ : state) {
    ClearScreen(++colour & 0xFF);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kScreenBytes);
}

void BM_FillBox(benchmark::State& state) {
  int colour = 0;
  for (auto _ : state) {
    FillBox(0, 0, kWidth - 1, kHeight - 1, ++colour & 0xFF);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kScreenBytes);
}

// The partner of both: one memset of the whole frame buffer.
void BM_ScreenMemset(benchmark::State& state) {
  int colour = 0;
  for (auto _ : state) {
    std::memset(machine::SegmentA000(), ++colour & 0xFF, kScreenBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kScreenBytes);
}

void Text(benchmark::State& state, const TextCase& t, DrawFn draw) {
  if (t.offsets.empty()) {
    state.SkipWithError("font missing from FONTS/");
    return;
  }
  for (auto _ : state) {
    DrawScreen(t, draw);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(t.offsets.size()));
  state.counters["pixels"] = double(t.offsets.size());
}

// One store per pixel, the offsets read from a table as the text renderer
// reads its glyph rows.
void TextStores(benchmark::State& state, const TextCase& t) {
  if (t.offsets.empty()) {
    state.SkipWithError("font missing from FONTS/");
    return;
  }
  uint8_t* screen = machine::SegmentA000();
  const uint16_t* offsets = t.offsets.data();
  const size_t count = t.offsets.size();
  for (auto _ : state) {
    benchmark::DoNotOptimize(offsets);
    for (size_t i = 0; i < count; ++i) screen[offsets[i]] = kInk;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
  state.counters["pixels"] = double(count);
}

void BM_DrawText(benchmark::State& state) { Text(state, FixedText(), DrawText); }
void BM_DrawTextStores(benchmark::State& state) { TextStores(state, FixedText()); }
void BM_DrawTextProp(benchmark::State& state) { Text(state, PropText(), DrawTextProp); }
void BM_DrawTextPropStores(benchmark::State& state) { TextStores(state, PropText()); }

// A disc as high as the screen.
constexpr int kCircleX = 160, kCircleY = 100, kCircleRadius = 99;

void BM_FillCircle(benchmark::State& state) {
  int colour = 0;
  for (auto _ : state) {
    FillCircle(kCircleX, kCircleY, kCircleRadius, (++colour & 0x7F) + 1, 1.0f);
    benchmark::ClobberMemory();
  }
}

void BM_FillCircleRows(benchmark::State& state) {
  ClearFrame();
  FillCircle(kCircleX, kCircleY, kCircleRadius, kInk, 1.0f);
  const std::vector<std::pair<int, int>> runs = SetRuns();
  int colour = 0;
  for (auto _ : state) {
    const auto c = static_cast<uint8_t>((++colour & 0x7F) + 1);
    for (const auto& [offset, length] : runs) std::memset(machine::SegmentA000() + offset, c, size_t(length));
    benchmark::ClobberMemory();
  }
  state.counters["rows"] = double(runs.size());
}

BENCHMARK(BM_ClearScreen)->Name("ClearScreen");
BENCHMARK(BM_ScreenMemset)->Name("ClearScreen:limit");
BENCHMARK(BM_FillBox)->Name("FillBox");
BENCHMARK(BM_ScreenMemset)->Name("FillBox:limit");
BENCHMARK(BM_DrawText)->Name("DrawText");
BENCHMARK(BM_DrawTextStores)->Name("DrawText:limit");
BENCHMARK(BM_DrawTextProp)->Name("DrawTextProp");
BENCHMARK(BM_DrawTextPropStores)->Name("DrawTextProp:limit");
BENCHMARK(BM_FillCircle)->Name("FillCircle");
BENCHMARK(BM_FillCircleRows)->Name("FillCircle:limit");

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  machine::ResetPc(machine::PcConfig{});
  machine::SetVideoMode(0x13);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
