#pragma once
// The mouse pointer as the system's own pointer in the arrow's shape, sized
// to the picture's pixels: the display moves it, so a moving mouse costs no
// frame. Where the system cannot show such a pointer, the host draws the
// arrow into the picture instead.
#include <SDL.h>

#include <memory>

namespace machine::window {

class SystemPointer {
 public:
  // Shows the arrow with each of its pixels `pixelW` x `pixelH` window
  // pixels, or hides it. False when the system has no such pointer.
  bool Update(bool visible, int pixelW, int pixelH);

 private:
  struct FreeCursor {
    void operator()(SDL_Cursor* cursor) const { SDL_FreeCursor(cursor); }
  };
  std::unique_ptr<SDL_Cursor, FreeCursor> cursor_;
  int pixelW_ = 0, pixelH_ = 0;
  bool visible_ = false;
  bool unavailable_ = false;
};

}  // namespace machine::window
