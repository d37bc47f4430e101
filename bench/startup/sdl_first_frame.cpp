// The start-up floor: what SDL alone takes to open the window the window
// host opens (same hints and renderer, same default size) and to present one
// picture of the PC's size in it, scaled the same way. startup_time runs it
// as it runs a program, and the preloaded shim ends it at that present.
#include <SDL.h>

#include <cstdio>
#include <vector>

#include "hosts/picture_scaling.h"
#include "hosts/window/window_renderer.h"
#include "hosts/window/window_scaled_copy.h"

int main() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  machine::window::PreferSoftwareRendererWithoutGpu();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "sdl_first_frame: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Rect usable{0, 0, 640, 480 + 48};
  SDL_GetDisplayUsableBounds(0, &usable);
  int w, h;
  machine::scaling::DefaultWindowSize(usable.w, usable.h, w, h);
  SDL_Window* window = SDL_CreateWindow("sdl_first_frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "sdl_first_frame: %s\n", SDL_GetError());
    return 1;
  }
  SDL_ShowWindow(window);
  SDL_PumpEvents();
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);

  const int pw = 320, ph = 200;
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, pw, ph);
  std::vector<uint32_t> pixels(size_t(pw) * ph, 0x336699);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), pw * 4);
  int ow, oh;
  SDL_GetRendererOutputSize(renderer, &ow, &oh);
  machine::window::ScaledCopy copy;
  copy.Copy(renderer, texture, machine::scaling::PlanScale(machine::scaling::ScaleMode::Sharp, pw, ph, ow, oh), 0,
            ph - 1);
  SDL_RenderPresent(renderer);  // the shim ends the process here
  SDL_Quit();
  return 0;
}
