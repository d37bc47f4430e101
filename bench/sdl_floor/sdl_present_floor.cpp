// The SDL calls the window host makes for one frame, and nothing else: a
// streaming RGB888 texture of the picture's size updated from memory, the
// window cleared, the texture scaled into the window as the host's default
// (sharp) scaling does, presented. Same renderer choice as the host. "Floor/clear" presents
// an empty window: what the display path costs before any picture.
// The argument pairs name the picture's size and the window's, so each
// figure stands beside the window host's BM_Present* of the same sizes.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "hosts/picture_scaling.h"
#include "hosts/window/window_renderer.h"
#include "hosts/window/window_scaled_copy.h"

namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;

void SetWindowSize(int w, int h) {
  SDL_SetWindowSize(window, w, h);
  SDL_PumpEvents();
}

void BM_FloorClear(benchmark::State& state) {
  if (!renderer) return state.SkipWithError("no renderer (no display?)");
  SetWindowSize(int(state.range(0)), int(state.range(1)));
  for (auto _ : state) {
    SDL_PumpEvents();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
  }
}

void BM_FloorFrame(benchmark::State& state) {
  if (!renderer) return state.SkipWithError("no renderer (no display?)");
  const int w = int(state.range(0)), h = int(state.range(1));
  SetWindowSize(int(state.range(2)), int(state.range(3)));
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!texture) return state.SkipWithError(SDL_GetError());
  std::vector<uint32_t> pixels(size_t(w) * h, 0x336699);
  machine::window::ScaledCopy copy;
  uint32_t value = 0;
  for (auto _ : state) {
    SDL_PumpEvents();
    pixels[1000] = ++value;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
    int ow, oh;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    copy.Copy(renderer, texture, machine::scaling::PlanScale(machine::scaling::ScaleMode::Sharp, w, h, ow, oh), 0,
              h - 1);
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyTexture(texture);
}

BENCHMARK(BM_FloorClear)->Name("Floor/clear")->Args({640, 480})->Args({960, 720})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorFrame)
    ->Name("Floor/frame")
    ->Args({320, 200, 640, 480})
    ->Args({320, 200, 960, 720})
    ->Args({640, 480, 640, 480})
    ->Args({640, 480, 960, 720})
    ->Args({320, 200, 1280, 960})
    ->Args({640, 480, 1280, 960})
    ->Args({640, 400, 1280, 960})
    ->Args({640, 400, 640, 480})
    ->Args({320, 400, 640, 480})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  machine::window::PreferSoftwareRendererWithoutGpu();  // the window host's choice
  if (SDL_Init(SDL_INIT_VIDEO) == 0) {
    window = SDL_CreateWindow("sdl_present_floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
    if (window) renderer = SDL_CreateRenderer(window, -1, 0);
  }
  if (!renderer) std::fprintf(stderr, "sdl_present_floor: %s\n", SDL_GetError());
  SDL_RendererInfo info{};
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0)
    std::fprintf(stderr, "SDL video driver %s, renderer %s\n", SDL_GetCurrentVideoDriver(), info.name);
  benchmark::RunSpecifiedBenchmarks();
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  benchmark::Shutdown();
  return 0;
}
