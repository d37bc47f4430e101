// The start-up floor: plain SDL, sharing no code with the kit, opening a
// window of the window host's default size on this display and presenting
// one picture of the PC's size stretched into it. startup_time runs it as it
// runs a program, and the preloaded shim ends it at that present.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

int main() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::error_code error;
  bool gpu = false;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
    gpu = gpu || entry.path().filename().string().rfind("renderD", 0) == 0;
  if (!gpu) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "sdl_first_frame: %s\n", SDL_GetError());
    return 1;
  }
  // The largest multiple of 640 x 480 that fits with a title bar, as the host opens.
  SDL_Rect usable{0, 0, 640, 528};
  SDL_GetDisplayUsableBounds(0, &usable);
  int k = (usable.h - 48) / 480 < usable.w / 640 ? (usable.h - 48) / 480 : usable.w / 640;
  k = k < 1 ? 1 : k > 4 ? 4 : k;
  SDL_Window* window = SDL_CreateWindow("sdl_first_frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * k,
                                        480 * k, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "sdl_first_frame: %s\n", SDL_GetError());
    return 1;
  }
  const int pw = 640, ph = 480;
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, pw, ph);
  std::vector<uint32_t> pixels(size_t(pw) * ph, 0x336699);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), pw * 4);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);  // the shim ends the process here
  SDL_Quit();
  return 0;
}
