#include "hosts/picture_scaling.h"

#include <algorithm>
#include <cmath>

namespace machine::scaling {
namespace {

Area Centred(int w, int h, int outW, int outH) { return Area{(outW - w) / 2, (outH - h) / 2, w, h}; }

}  // namespace

std::optional<ScaleMode> ParseScaleMode(std::string_view name) {
  if (name.empty() || name == "sharp") return ScaleMode::Sharp;
  if (name == "integer") return ScaleMode::Integer;
  if (name == "nearest") return ScaleMode::Nearest;
  return std::nullopt;
}

ScalePlan PlanScale(ScaleMode mode, int pictureW, int pictureH, int outW, int outH) {
  ScalePlan plan;
  plan.target = hostinput::Letterbox(outW, outH);
  if (pictureW <= 0 || pictureH <= 0 || plan.target.w <= 0 || plan.target.h <= 0) return plan;
  switch (mode) {
    case ScaleMode::Nearest:
      break;
    case ScaleMode::Sharp:
      plan.smooth = plan.target.w % pictureW != 0 || plan.target.h % pictureH != 0;
      break;
    case ScaleMode::Integer: {
      // A pixel's height over its width on a 4:3 screen. From the widest
      // block down, each width takes the height nearest that shape that fits;
      // a narrower block wins only by a nearer shape, and one whose height is
      // the nearest of all ends the search. So a window too low for the best
      // height of the widest block keeps that block lower rather than a
      // smaller one of the same shape.
      const double shape = 3.0 * pictureW / (4.0 * pictureH);
      const int fittingSy = outH / pictureH;
      double bestError = 0;
      bool found = false;
      for (int sx = outW / pictureW; sx >= 1 && fittingSy >= 1; --sx) {
        const int idealSy = std::max(1, int(std::lround(sx * shape)));
        const int sy = std::min(idealSy, fittingSy);
        const double error = std::abs(double(sy) / sx - shape);
        if (found && error >= bestError) break;
        plan.target = Centred(pictureW * sx, pictureH * sy, outW, outH);
        bestError = error;
        found = true;
        if (sy == idealSy) break;
      }
      break;
    }
  }
  return plan;
}

void DefaultWindowSize(int usableW, int usableH, int& w, int& h) {
  constexpr int kTitleBar = 48;
  const int k = std::clamp(std::min(usableW / 640, (usableH - kTitleBar) / 480), 1, 4);
  w = 640 * k;
  h = 480 * k;
}

}  // namespace machine::scaling
