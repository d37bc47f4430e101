#pragma once
// Copies the picture's texture into the window as a scaling plan says: one
// nearest-neighbour copy, or (sharp) a nearest-neighbour copy into a texture
// of whole factors and a linear one from there into the window. With SDL's
// software renderer, which keeps the window's pixels between presents, only
// the band of rows that changed is copied again.
#include <SDL.h>

#include "hosts/picture_scaling.h"
#include "hosts/window/sdl_handles.h"

namespace machine::window {

class ScaledCopy {
 public:
  // Copies `picture` (nearest-neighbour filtering set) as `plan` says, onto
  // a window cleared to black. Rows `first`..`last` of the picture changed
  // since the last copy (first > last: none); the whole is copied when the
  // plan changed, after Invalidate, or where the renderer keeps nothing.
  // false when SDL refused a step.
  bool Copy(SDL_Renderer* renderer, SDL_Texture* picture, const scaling::ScalePlan& plan, int first, int last);

  // The window lost what it showed (exposed, resized): copy the whole next time.
  void Invalidate() { valid_ = false; }

 private:
  TextureHandle prescaled_;  // the picture by whole factors, linear filtering set
  int prescaledW_ = 0, prescaledH_ = 0;
  scaling::ScalePlan last_;
  int lastW_ = 0, lastH_ = 0, lastOutW_ = 0, lastOutH_ = 0;
  bool valid_ = false;
};

}  // namespace machine::window
