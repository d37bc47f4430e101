/*
 * Draws one picture into the window without presenting it; the enlarged intermediate texture is
 * kept from call to call until its size changes.
 */
#include "machine/host/window/window_scaled_copy.h"

namespace machine::window {

bool ScaledCopy::Copy(SDL_Renderer* renderer, SDL_Texture* picture, const scaling::ScalePlan& plan) {
  SDL_Texture* source = picture;
  if (plan.linear) {
    int w, h;
    if (SDL_QueryTexture(picture, nullptr, nullptr, &w, &h) != 0) return false;
    w *= plan.prescaleX;
    h *= plan.prescaleY;
    // A 320x200 picture with factors 3 and 4 needs 960x800; after a failed creation the null
    // handle makes the next call try again.
    if (!prescaled_ || prescaledW_ != w || prescaledH_ != h) {
      prescaled_.reset();
      prescaled_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h));
      if (!prescaled_) return false;
      SDL_SetTextureScaleMode(prescaled_.get(), SDL_ScaleModeLinear);
      prescaledW_ = w;
      prescaledH_ = h;
    }
    if (SDL_SetRenderTarget(renderer, prescaled_.get()) != 0) return false;
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    // Back to the window, or the clear and the final copy below would go into the prescaled
    // texture.
    SDL_SetRenderTarget(renderer, nullptr);
    source = prescaled_.get();
  }
  const SDL_Rect target{plan.target.x, plan.target.y, plan.target.w, plan.target.h};
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  return SDL_RenderCopy(renderer, source, nullptr, &target) == 0;
}

}  // namespace machine::window
