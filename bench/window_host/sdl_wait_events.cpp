// The anchor under the window host's CPU figures while a pointer moves:
// plain SDL, sharing no code with the kit. Opens a window of the given size
// (software renderer without a GPU), presents one picture stretched into
// it, then waits on SDL's event queue and drops every event until the
// window is closed.
//   sdl_wait_events WIDTH HEIGHT
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

int main(int argc, char** argv) {
  const int w = argc > 2 ? std::atoi(argv[1]) : 1280, h = argc > 2 ? std::atoi(argv[2]) : 960;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::error_code error;
  bool gpu = false;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
    gpu = gpu || entry.path().filename().string().rfind("renderD", 0) == 0;
  if (!gpu) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::fprintf(stderr, "sdl_wait_events: %s\n", SDL_GetError()), 1;
  SDL_Window* window = SDL_CreateWindow("sdl_wait_events", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) return std::fprintf(stderr, "sdl_wait_events: %s\n", SDL_GetError()), 1;
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 640, 480);
  std::vector<uint32_t> pixels(640 * 480, 0x336699);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), 640 * 4);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  SDL_Event event;
  while (SDL_WaitEvent(&event)) {
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_RenderPresent(renderer);
    }
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
