#pragma once
// Brings the PC's picture, scaled, into the window: straight into the
// window's own pixels, sending the display only the rows that changed, or
// (with a GPU) into a texture of the window's size that a renderer shows.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "hosts/picture_scaling.h"

namespace machine::window {

class WindowPresenter {
 public:
  virtual ~WindowPresenter() = default;

  // The window's pixels when `windowSurface`, otherwise a renderer (nullptr
  // and `error` set when SDL refuses).
  static std::unique_ptr<WindowPresenter> Make(SDL_Window* window, bool windowSurface, std::string& error);

  // Shows the picture (`w` x `h`, row y at picture + y * w) whose rows
  // first..last changed since the last call, scaled by `mode`; with `whole`
  // (window exposed, resized, first frame) every row and the bars around
  // it. False when SDL refused a step.
  virtual bool Present(const uint32_t* picture, int w, int h, int first, int last, scaling::ScaleMode mode,
                       bool whole) = 0;

  // The window's size in pixels.
  virtual void OutputSize(int& w, int& h) = 0;

  // "window surface" or the renderer's name, for figures and messages.
  virtual std::string Name() = 0;
};

}  // namespace machine::window
