// Lines, circles and filled ellipses in floating point.
//
// The arithmetic is that of an x87 FPU: sums, products, square roots, sines
// and cosines in extended precision (long double); the per-step increments
// and the running angle are stored in single precision. Every real result
// becomes a pixel coordinate or a count by rounding to nearest, ties to
// even (std::rint under the default rounding mode; with a long double it is
// one FPU instruction).
#include "lib/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "lib/screen.h"
#include "machine/video.h"

namespace {

using Real = long double;

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr float kDefaultAspect = 0.8f;
constexpr float kFullTurn = 6.283f;
// More points than five full turns of the largest 16-bit radius need; a
// longer arc only plots points that are already there, so it stops here.
constexpr long kMaxCirclePoints = 1L << 20;

Real Round(Real v) { return std::rint(v); }

// PutPixel for a rounded coordinate pair that may lie far off the screen
// (or be no number at all).
void Plot(Real x, Real y, int colour) {
  if (!(x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight)) return;
  PutPixel(static_cast<int>(x), static_cast<int>(y), colour);
}

// The part of the run from `left` to `right` (whole numbers) that lies on
// the screen's columns, as its first column and length; false when none does.
// Runs are clipped to their row, so a disc that crosses the left or right
// edge is cut off there instead of spilling into the neighbouring row or
// before the frame buffer.
bool ClipRun(Real left, Real right, int& x, int& count) {
  left = std::max<Real>(left, 0);
  right = std::min<Real>(right, kScreenWidth - 1);
  if (!(left <= right)) return false;
  // Whole numbers from 0 to 319 are exact in a double, which converts faster.
  x = static_cast<int>(static_cast<double>(left));
  count = static_cast<int>(static_cast<double>(right)) - x + 1;
  return true;
}

// One block write of `count` pixels from column `x` of screen row `row`.
void WriteRowRun(long long row, int x, int count, int colour) {
  if (row < 0 || row >= kScreenHeight) return;
  std::memset(machine::SegmentA000() + kScreenWidth * row + x, static_cast<uint8_t>(colour), static_cast<size_t>(count));
}

}  // namespace

void DrawLine(int& x1, int& y1, int& x2, int& y2, int& colour, int& step) {
  if (step < 1) step = 1;
  const Real dx = static_cast<Real>(x2) - x1;
  const Real dy = static_cast<Real>(y2) - y1;
  const Real length = Round(std::sqrt(dx * dx + dy * dy));
  if (length == 0) {  // equal end points: no direction, the single point
    PutPixel(x1, y1, colour);
    return;
  }
  const float sx = static_cast<float>(dx / length);
  const float sy = static_cast<float>(dy / length);

  // Only the stretch of the line near the screen can give pixels. Along the
  // dominant axis a point moves at least 0.7 pixels per unit of i, so that
  // stretch is short even when the end points lie far away.
  const bool alongX = std::fabs(sx) >= std::fabs(sy);
  const Real start = alongX ? x1 : y1;
  const Real slope = alongX ? sx : sy;
  const Real limit = alongX ? kScreenWidth - 1 : kScreenHeight - 1;
  Real t1 = (-2 - start) / slope;
  Real t2 = (limit + 2 - start) / slope;
  if (t1 > t2) std::swap(t1, t2);
  const Real lo = std::max<Real>(0, std::floor(t1));
  const Real hi = std::min<Real>(length, std::ceil(t2));
  if (lo > hi) return;

  for (long long i = static_cast<long long>(std::ceil(lo / step)) * step; i <= hi; i += step) {
    Plot(Round(i * static_cast<Real>(sx) + x1), Round(i * static_cast<Real>(sy) + y1), colour);
  }
}

void DrawLine(const int& x1, const int& y1, const int& x2, const int& y2, const int& colour, const int& step) {
  int ax = x1, ay = y1, bx = x2, by = y2, c = colour, s = step;
  DrawLine(ax, ay, bx, by, c, s);
}

void DrawCircle(int& cx, int& cy, int& radius, int& colour, float& startAngle, float& endAngle, float& aspect, int& step) {
  if (aspect == 0) aspect = kDefaultAspect;
  if (endAngle == startAngle) {
    startAngle = 0;
    endAngle = kFullTurn;
  }
  if (step < 1) step = 1;
  if (radius == 0) {  // step / 0 gives no angle increment: the centre, once
    PutPixel(cx, cy, colour);
    return;
  }

  const float increment = static_cast<float>(static_cast<Real>(step) / radius);
  if (!std::isfinite(increment) || increment == 0) return;
  const Real r = radius;
  const Real a = aspect;
  float angle = startAngle;
  for (long points = 0; points < kMaxCirclePoints && (increment > 0 ? angle <= endAngle : angle >= endAngle); ++points) {
    Real hx, hy;
    if (aspect > 1) {
      hx = Round(r * std::cos(static_cast<Real>(angle)) / a);
      hy = Round(r * std::sin(static_cast<Real>(angle)));
    } else {
      hx = Round(r * std::cos(static_cast<Real>(angle)));
      hy = Round(r * std::sin(static_cast<Real>(angle)) * a);
    }
    Plot(cx + hx, cy - hy, colour);
    const float next = static_cast<float>(static_cast<Real>(angle) + increment);
    if (next == angle) break;  // at a huge angle the increment is lost: stop instead of looping forever
    angle = next;
  }
}

void DrawCircle(const int& cx, const int& cy, const int& radius, const int& colour, const float& startAngle,
                const float& endAngle, const float& aspect, const int& step) {
  int x = cx, y = cy, r = radius, c = colour, s = step;
  float from = startAngle, to = endAngle, ratio = aspect;
  DrawCircle(x, y, r, c, from, to, ratio, s);
}

void FillCircle(int& cx, int& cy, int& radius, int& colour, float& aspect) {
  if (aspect == 0) aspect = kDefaultAspect;
  const Real r = radius;
  const Real a = aspect;
  // Half rows 0..n; a flat figure has fewer rows than its radius.
  const Real n = aspect < 1 ? std::trunc(a * r + 0.5L) : r;

  // Only the rows cy - i and cy + i that lie on the screen are written, so
  // only the i for which one of them does need computing.
  const long long y = cy;
  const long long bottom = kScreenHeight - 1;
  const long long first = y > bottom ? y - bottom : y < 0 ? -y
                                                          : 0;
  const long long last = std::max(y, bottom - y);
  for (long long i = first; i <= last && i <= n; ++i) {
    const Real d = i - 0.5L;  // the row boundary nearer the centre
    const Real radicand = aspect > 1 ? r * r - d * d : r * r - d * d / (a * a);
    if (std::isnan(radicand)) continue;
    // Negative only for radius 0 (0 - 0.25): the centre pixel alone.
    Real half = 0;
    if (radicand > 0) half = Round(aspect > 1 ? std::sqrt(radicand) / a : std::sqrt(radicand));
    int x, count;  // 2 * half + 1 pixels from cx - half, as far as they are on the screen
    if (!ClipRun(cx - half, cx + half, x, count)) continue;
    WriteRowRun(y - i, x, count, colour);
    WriteRowRun(y + i, x, count, colour);
  }
}

void FillCircle(const int& cx, const int& cy, const int& radius, const int& colour, const float& aspect) {
  int x = cx, y = cy, r = radius, c = colour;
  float ratio = aspect;
  FillCircle(x, y, r, c, ratio);
}
