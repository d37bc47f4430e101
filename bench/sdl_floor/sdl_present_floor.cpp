// The floor under the window host's present figures: plain SDL, sharing no
// code with the kit. One streaming texture of the PC's picture size, updated
// from memory, stretched into the whole (4:3) window by SDL_RenderCopy with
// SDL's own scaling, presented. Without a GPU SDL's software renderer, as
// the window host then draws on the CPU too; SDL_RENDER_DRIVER still wins.
// "Floor/frame" stretches nearest-neighbour (SDL's default), "Floor/linear"
// with linear filtering; "Floor/clear" presents an empty window.
// The argument pairs name the picture's size and the window's, so each
// figure stands beside the window host's BM_Present* of the same sizes.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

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

void Frames(benchmark::State& state, SDL_ScaleMode scale) {
  if (!renderer) return state.SkipWithError("no renderer (no display?)");
  const int w = int(state.range(0)), h = int(state.range(1));
  SetWindowSize(int(state.range(2)), int(state.range(3)));
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!texture) return state.SkipWithError(SDL_GetError());
  SDL_SetTextureScaleMode(texture, scale);
  std::vector<uint32_t> pixels(size_t(w) * h, 0x336699);
  uint32_t value = 0;
  for (auto _ : state) {
    SDL_PumpEvents();
    pixels[1000] = ++value;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyTexture(texture);
}

void BM_FloorFrame(benchmark::State& state) { Frames(state, SDL_ScaleModeNearest); }
void BM_FloorLinear(benchmark::State& state) { Frames(state, SDL_ScaleModeLinear); }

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
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorLinear)
    ->Name("Floor/linear")
    ->Args({320, 200, 1280, 960})
    ->Args({640, 400, 1280, 960})
    ->Unit(benchmark::kMicrosecond);

bool HasRenderNode() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!HasRenderNode()) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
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
