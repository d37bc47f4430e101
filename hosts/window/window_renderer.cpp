#include "hosts/window/window_renderer.h"

#include <SDL.h>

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

void PreferSoftwareRendererWithoutGpu() {
#ifdef __linux__
  if (HasRenderNode()) return;
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#endif
}

}  // namespace machine::window
