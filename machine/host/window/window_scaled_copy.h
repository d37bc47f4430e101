#pragma once
// Copies the picture's texture into the window as a scaling plan says: one
// nearest-neighbour copy, or (sharp) a nearest-neighbour copy into a texture
// of whole factors and a linear one from there into the window.
#include <SDL.h>

#include "machine/host/picture_scaling.h"
#include "machine/host/window/sdl_handles.h"

namespace machine::window {

class ScaledCopy {
 public:
  // Clears the window to black and copies `picture` (nearest-neighbour
  // filtering set) as `plan` says. false when SDL refused a step.
  bool Copy(SDL_Renderer* renderer, SDL_Texture* picture, const scaling::ScalePlan& plan);

 private:
  TextureHandle prescaled_;  // the picture by whole factors, linear filtering set
  int prescaledW_ = 0, prescaledH_ = 0;
};

}  // namespace machine::window
