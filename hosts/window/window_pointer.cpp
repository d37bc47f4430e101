#include "hosts/window/window_pointer.h"

#include <algorithm>

#include "hosts/picture_overlay.h"
#include "machine/render.h"

namespace machine::window {
namespace {

constexpr uint32_t kClear = 0xFF00FF;  // neither of the arrow's colours

// The arrow, each pixel a block of pixelW x pixelH, as ARGB with a clear
// background; its tip at the top left.
SDL_Surface* ArrowSurface(int pixelW, int pixelH) {
  Frame arrow;
  arrow.width = 12;
  arrow.height = 20;
  arrow.rgb.assign(size_t(arrow.width) * arrow.height, kClear);
  hostpicture::DrawPointer(arrow, 0, 0);
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, arrow.width * pixelW, arrow.height * pixelH, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  for (int y = 0; y < surface->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + size_t(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      const uint32_t rgb = arrow.rgb[size_t(y / pixelH) * arrow.width + x / pixelW];
      row[x] = rgb == kClear ? 0 : 0xFF000000 | rgb;
    }
  }
  return surface;
}

}  // namespace

bool SystemPointer::Update(bool visible, int pixelW, int pixelH) {
  if (unavailable_) return false;
  pixelW = std::clamp(pixelW, 1, 8);
  pixelH = std::clamp(pixelH, 1, 8);
  if (visible && (!cursor_ || pixelW != pixelW_ || pixelH != pixelH_)) {
    SDL_Surface* surface = ArrowSurface(pixelW, pixelH);
    SDL_Cursor* cursor = surface ? SDL_CreateColorCursor(surface, 0, 0) : nullptr;
    SDL_FreeSurface(surface);
    if (!cursor) {
      unavailable_ = true;
      SDL_ShowCursor(SDL_DISABLE);
      return false;
    }
    SDL_SetCursor(cursor);  // before the old one goes
    cursor_.reset(cursor);
    pixelW_ = pixelW;
    pixelH_ = pixelH;
  }
  if (visible != visible_) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    visible_ = visible;
  }
  return true;
}

}  // namespace machine::window
