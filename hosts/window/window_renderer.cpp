#include "hosts/window/window_renderer.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace machine::window {
namespace {

// Whether this machine has a GPU that Mesa can render on.
bool HasRenderNode() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  }
  return false;
}

}  // namespace

bool ChooseWindowSurface() {
#ifdef __linux__
  const char* driver = std::getenv("SDL_RENDER_DRIVER");
  if ((driver != nullptr && *driver != '\0') || HasRenderNode()) return false;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return true;
#else
  return false;
#endif
}

}  // namespace machine::window
