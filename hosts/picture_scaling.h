#pragma once
// How a real-time host brings the PC's picture to its screen area so that
// every pixel of the picture comes out the same size. The picture is shown
// as a 4:3 screen shows it (320 x 200 with pixels 1.2 times as tall as wide,
// 640 x 480 with square ones). Free of any toolkit.
#include <optional>
#include <string>
#include <string_view>

#include "hosts/input_translation.h"

namespace machine::scaling {

using hostinput::Area;

enum class ScaleMode {
  // Each screen pixel takes the share of the picture it covers: every pixel
  // the same size, a flat block with its edges blended into one screen pixel
  // at most, at any factor (below 2x too). The default.
  Sharp,
  // Whole factors only: each pixel a block of sx x sy screen pixels, the
  // largest that fits whose shape is the nearest whole-number ratio to the
  // pixel's 4:3 shape; wider bars. A picture larger than the area falls
  // back to Nearest.
  Integer,
  // Nearest-neighbour straight to the 4:3 area: rows and columns of uneven
  // width where the factor is not whole.
  Nearest,
};

// The mode a GLYPHRA_SCALE value names ("sharp", "integer", "nearest";
// empty: Sharp); nullopt for anything else.
std::optional<ScaleMode> ParseScaleMode(std::string_view name);

struct ScalePlan {
  // Where the picture ends up in the screen area.
  Area target;
  // Whether screen pixels on a pixel's edge mix the pixels they cover
  // (Sharp at a factor that is not whole); false: nearest-neighbour.
  bool smooth = false;
};

// The steps for a picture of `pictureW` x `pictureH` in an area of
// `outW` x `outH`.
ScalePlan PlanScale(ScaleMode mode, int pictureW, int pictureH, int outW, int outH);

// The default size of a window on a screen with `usableW` x `usableH` free:
// the largest whole multiple of 640 x 480 (so of 320 wide too) that fits,
// leaving room for a title bar; 640 x 480 at least.
void DefaultWindowSize(int usableW, int usableH, int& w, int& h);

}  // namespace machine::scaling
