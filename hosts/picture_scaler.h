#pragma once
// Scales the PC's picture (0x00RRGGBB pixels) into a screen area on the CPU,
// as a scaling plan says. Smooth scaling gives each screen pixel the share
// of the picture it covers: every picture pixel a flat block whose edges are
// blended into one screen pixel, so a stroke of one pixel comes out as wide
// as every other at any factor, below 2x too. Two passes: each changed
// picture row is widened once, then each screen row is a copy of one widened
// row or a blend of two. Free of any toolkit.
#include <cstdint>
#include <vector>

#include "hosts/picture_scaling.h"

namespace machine::scaling {

// One screen pixel along an axis: picture pixels `first` and `second`,
// `second` weighing `weight` / 256 (0: `first` alone).
struct Tap {
  int first = 0, second = 0;
  uint32_t weight = 0;
};

// The taps for `to` screen pixels showing `from` picture pixels. Smooth:
// each screen pixel takes what its span covers (scaling down, the two
// nearest pixels); otherwise the nearest pixel alone.
std::vector<Tap> AxisTaps(int from, int to, bool smooth);

class PictureScaler {
 public:
  // Screen rows first..end-1 (first >= end: none).
  struct Rows {
    int first = 0, end = 0;
  };

  // Scales rows first..last of the picture (`w` x `h`, row y at
  // picture + y * picturePitch) into a screen of `outW` x `outH` (row y at
  // screen + y * screenPitch) as `plan` says, and returns the screen rows it
  // wrote. The rows' widened forms are kept for the next call; with `whole`,
  // or when the plan or sizes differ from the last call, every row of the
  // picture is taken and the bars around the picture are filled black.
  Rows Scale(const ScalePlan& plan, const uint32_t* picture, int w, int h, int picturePitch, int first, int last,
             uint32_t* screen, int outW, int outH, int screenPitch, bool whole);

 private:
  bool Configure(const ScalePlan& plan, int w, int h, int outW, int outH);

  ScalePlan plan_;
  int w_ = 0, h_ = 0, outW_ = 0, outH_ = 0;
  bool configured_ = false;
  std::vector<Tap> columns_, rows_;
  std::vector<uint32_t> widened_;  // h_ rows of plan_.target.w pixels
};

}  // namespace machine::scaling
