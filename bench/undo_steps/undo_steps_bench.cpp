// What an undo step costs beside the change it records, on a 16-row font of
// 8-column cells that fills the editing screen. Each change "X" has a partner
// "X:recorded" that reads the cells the change touches before it, makes the
// change and keeps the step in a full history (100 steps, so every step also
// drops the oldest), as the editing screen does for every change.
//
//   Copy      one glyph onto another (F5; Del, F8 and the glyph editor touch
//             one cell too)
//   Invert    every glyph (F4)
//   Mirror    every glyph (F3)
//   UndoRedo  F6 and then Shift+F6 of a whole-font step
//
// bench/run_all.sh prints the ratios X:recorded / X.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "editor/glyph_commands.h"
#include "editor/glyph_history.h"
#include "machine/pc.h"
#include "machine/video.h"

namespace {

constexpr int kHeight = 16, kCellWidth = 8;

// Every glyph a different slanted pattern, so that no change leaves a cell as
// it was.
void PaintFont() {
  std::memset(machine::SegmentA000(), 0, 64000);
  for (int code = 0; code < 256; ++code) {
    for (int r = 0; r < kHeight; ++r) {
      uint8_t* row = ed::CellRow(code, r);
      for (int c = 0; c < kCellWidth; ++c) row[c] = ((code + r) >> (c % 4)) & 1 ? 15 : 237;
    }
  }
}

// A history that is full already.
ed::GlyphHistory FullHistory() {
  ed::GlyphHistory history(kHeight);
  for (size_t i = 0; i < ed::GlyphHistory::kSteps; ++i) {
    ed::GlyphCells before = ed::ReadCells({'C'}, kHeight);
    ed::CopyGlyph(i % 2 ? 'A' : 'B', 'C', kHeight);
    history.Record("Kopieren", before);
  }
  return history;
}

void BM_Copy(benchmark::State& state) {
  PaintFont();
  int source = 'A';
  for (auto _ : state) {
    ed::CopyGlyph(source, 'C', kHeight);
    source ^= 'A' ^ 'B';
    benchmark::ClobberMemory();
  }
}

void BM_CopyRecorded(benchmark::State& state) {
  PaintFont();
  ed::GlyphHistory history = FullHistory();
  int source = 'A';
  for (auto _ : state) {
    ed::GlyphCells before = ed::ReadCells({'C'}, kHeight);
    ed::CopyGlyph(source, 'C', kHeight);
    history.Record("Kopieren", std::move(before));
    source ^= 'A' ^ 'B';
    benchmark::ClobberMemory();
  }
}

template <void (*Change)(int, int)>
void BM_WholeFont(benchmark::State& state) {
  PaintFont();
  for (auto _ : state) {
    Change(kCellWidth, kHeight);
    benchmark::ClobberMemory();
  }
}

template <void (*Change)(int, int)>
void BM_WholeFontRecorded(benchmark::State& state) {
  PaintFont();
  ed::GlyphHistory history = FullHistory();
  for (auto _ : state) {
    ed::GlyphCells before = ed::ReadCells(ed::AllCodes(), kHeight);
    Change(kCellWidth, kHeight);
    history.Record("Schrift", std::move(before));
    benchmark::ClobberMemory();
  }
}

void BM_UndoRedo(benchmark::State& state) {
  PaintFont();
  ed::GlyphHistory history = FullHistory();
  ed::GlyphCells before = ed::ReadCells(ed::AllCodes(), kHeight);
  ed::InvertGlyphs(kCellWidth, kHeight);
  history.Record("Invertieren", std::move(before));
  for (auto _ : state) {
    benchmark::DoNotOptimize(history.Undo());
    benchmark::DoNotOptimize(history.Redo());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_Copy)->Name("Copy");
BENCHMARK(BM_CopyRecorded)->Name("Copy:recorded");
BENCHMARK(BM_WholeFont<ed::InvertGlyphs>)->Name("Invert");
BENCHMARK(BM_WholeFontRecorded<ed::InvertGlyphs>)->Name("Invert:recorded");
BENCHMARK(BM_WholeFont<ed::MirrorGlyphs>)->Name("Mirror");
BENCHMARK(BM_WholeFontRecorded<ed::MirrorGlyphs>)->Name("Mirror:recorded");
BENCHMARK(BM_UndoRedo)->Name("UndoRedo");

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  machine::ResetPc(machine::PcConfig{});
  machine::SetVideoMode(0x13);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
