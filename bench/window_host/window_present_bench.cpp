// Cost of presenting one frame in the window host, for mode 13h (320 x 200),
// mode 12h (640 x 480) and the 80 x 25 text mode: BM_Present* the whole way
// (the look for a change, the rendering, the texture upload, the scaling
// into the window and SDL's present; each iteration changes every row of
// the picture and calls the wait service with 0 us, which presents at once),
// BM_PresentOneRow* the same for a change of one byte (only its row is
// rendered, uploaded and scaled again), BM_PrepareFrame the host's part
// before SDL, BM_RenderFrameOnly the PC's rendering alone. Needs a display
// (bench/window_host/run.sh starts Xvfb).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "hosts/hosts.h"
#include "hosts/picture_overlay.h"
#include "hosts/picture_watch.h"
#include "machine/pc.h"
#include "machine/render.h"
#include "machine/video.h"

namespace {

std::unique_ptr<machine::Host> host;

// The window the host made; the benchmark sets its size so the figures do
// not depend on the display's size.
void SetWindowSize(int w, int h) {
  if (SDL_Window* window = SDL_GetWindowFromID(1)) {
    SDL_SetWindowSize(window, w, h);
    SDL_PumpEvents();
  }
}

bool Ready(benchmark::State& state) {
  if (host) return true;
  state.SkipWithError("no window host (no display?)");
  return false;
}

// Each iteration changes every row of the picture (the fair match for the
// floor, which uploads and scales the whole), or with `oneRow` a single byte.
void Present(benchmark::State& state, int mode, int windowW, int windowH, bool oneRow = false) {
  if (!Ready(state)) return;
  machine::SetVideoMode(mode);
  SetWindowSize(windowW, windowH);
  host->Wait(0);
  machine::Vga& vga = machine::GetVga();
  uint8_t value = 0;
  for (auto _ : state) {
    ++value;
    if (oneRow)
      (mode >= 0x12 ? vga.planes[0][1000] : vga.cells[1000].ch) = value;
    else if (mode >= 0x12)
      std::memset(vga.planes[0].data(), value, mode == 0x13 ? 320 * 200 : 80 * 480);
    else
      for (auto& cell : vga.cells) cell.ch = value;
    host->Wait(0);
  }
}

void BM_Present320x200(benchmark::State& state) { Present(state, 0x13, int(state.range(0)), int(state.range(1))); }
void BM_Present640x480(benchmark::State& state) { Present(state, 0x12, int(state.range(0)), int(state.range(1))); }
void BM_PresentText80x25(benchmark::State& state) { Present(state, 0x03, int(state.range(0)), int(state.range(1))); }
void BM_PresentOneRow320x200(benchmark::State& state) {
  Present(state, 0x13, int(state.range(0)), int(state.range(1)), true);
}
void BM_PresentOneRow640x480(benchmark::State& state) {
  Present(state, 0x12, int(state.range(0)), int(state.range(1)), true);
}

// The host's part without SDL: rendering the PC's picture alone.
void BM_RenderFrameOnly(benchmark::State& state) {
  machine::SetVideoMode(int(state.range(0)));
  machine::Frame frame;
  for (auto _ : state) {
    machine::RenderFrame(frame);
    benchmark::DoNotOptimize(frame.rgb.data());
  }
}

// The host's own work for one changed frame, without SDL: the look for a
// change, the rendering, the pointer drawn on top.
void BM_PrepareFrame(benchmark::State& state) {
  machine::SetVideoMode(int(state.range(0)));
  machine::Vga& vga = machine::GetVga();
  machine::hostpicture::PictureWatch watch;
  machine::Frame frame;
  uint8_t value = 0;
  for (auto _ : state) {
    if (vga.mode >= 0x12)
      vga.planes[0][1000] = ++value;
    else
      vga.cells[1000].ch = ++value;
    benchmark::DoNotOptimize(watch.Changed(vga));
    machine::RenderFrame(frame);
    machine::hostpicture::DrawTextCursor(frame, vga);
    machine::hostpicture::DrawPointer(frame, frame.width / 2, frame.height / 2);
    benchmark::DoNotOptimize(frame.rgb.data());
  }
}

BENCHMARK(BM_Present320x200)->Args({640, 480})->Args({960, 720})->Args({1280, 960})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Present640x480)->Args({640, 480})->Args({960, 720})->Args({1280, 960})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentText80x25)->Args({640, 480})->Args({1280, 960})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentOneRow320x200)->Args({1280, 960})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentOneRow640x480)->Args({640, 480})->Args({1280, 960})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFrameOnly)->Arg(0x13)->Arg(0x12)->Arg(0x03)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrepareFrame)->Arg(0x13)->Arg(0x12)->Arg(0x03)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::string error;
  machine::ResetPc(machine::PcConfig{});
  host = machine::MakeWindowHost("window_present_bench", error);
  if (!host) std::fprintf(stderr, "%s\n", error.c_str());
  machine::AttachHost(host.get());
  if (host) {
    SDL_RendererInfo info{};
    SDL_Renderer* r = SDL_GetRenderer(SDL_GetWindowFromID(1));
    std::fprintf(stderr, "SDL video driver %s, renderer %s\n", SDL_GetCurrentVideoDriver(),
                 r && SDL_GetRendererInfo(r, &info) == 0 ? info.name : "none (the window's own pixels)");
  }
  benchmark::RunSpecifiedBenchmarks();
  machine::AttachHost(nullptr);
  host.reset();
  benchmark::Shutdown();
  return 0;
}
