#include "hosts/picture_scaler.h"

#include <algorithm>
#include <cstring>

namespace machine::scaling {
namespace {

// Two pixels mixed, `b` weighing weight / 256; red and blue, then green, in
// one multiplication each.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t rb = ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8;
  const uint32_t g = ((a & 0x00FF00) * keep + (b & 0x00FF00) * weight) >> 8;
  return (rb & 0xFF00FF) | (g & 0x00FF00);
}

void WidenRow(const uint32_t* in, const std::vector<Tap>& taps, uint32_t* out) {
  const size_t n = taps.size();
  for (size_t x = 0; x < n; ++x) {
    const Tap& t = taps[x];
    out[x] = t.weight == 0 ? in[t.first] : Mix(in[t.first], in[t.second], t.weight);
  }
}

// A row widened by the whole factor `k`: each pixel k times.
void RepeatRow(const uint32_t* in, int w, int k, uint32_t* out) {
  if (k == 1) {
    std::memcpy(out, in, size_t(w) * 4);
    return;
  }
  for (int x = 0; x < w; ++x) {
    const uint32_t v = in[x];
    for (int j = 0; j < k; ++j) *out++ = v;
  }
}

void MixRows(const uint32_t* a, const uint32_t* b, uint32_t weight, uint32_t* out, int n) {
  for (int x = 0; x < n; ++x) out[x] = Mix(a[x], b[x], weight);
}

}  // namespace

std::vector<Tap> AxisTaps(int from, int to, bool smooth) {
  std::vector<Tap> taps(size_t(std::max(to, 0)));
  if (from <= 0) return taps;
  const long long s = from, t = to;
  for (long long i = 0; i < t; ++i) {
    Tap& tap = taps[size_t(i)];
    if (!smooth) {
      tap.first = tap.second = int((2 * i + 1) * s / (2 * t));
    } else if (t >= s) {
      // Screen pixel i spans [i*s, (i+1)*s) in units where picture pixel j
      // spans [j*t, (j+1)*t): it lies in one pixel or across one edge.
      const long long a = i * s / t, b = ((i + 1) * s - 1) / t;
      tap.first = int(a);
      tap.second = int(b);
      if (a != b) tap.weight = uint32_t(((i + 1) * s - b * t) * 256 + s / 2) / uint32_t(s);
    } else {
      // Smaller than the picture: the two pixels nearest the pixel's centre.
      const long long num = (2 * i + 1) * s - t;  // 2t times the centre, less a half
      const long long a = std::max(0LL, num / (2 * t));
      tap.first = int(a);
      tap.second = int(std::min(a + 1, s - 1));
      tap.weight = num <= 0 ? 0 : uint32_t((num - a * 2 * t) * 256 / (2 * t));
    }
    if (tap.first == tap.second) tap.weight = 0;
  }
  return taps;
}

bool PictureScaler::Configure(const ScalePlan& plan, int w, int h, int outW, int outH) {
  const bool same = configured_ && w == w_ && h == h_ && outW == outW_ && outH == outH_ &&
                    plan.smooth == plan_.smooth && plan.target.x == plan_.target.x &&
                    plan.target.y == plan_.target.y && plan.target.w == plan_.target.w &&
                    plan.target.h == plan_.target.h;
  if (same) return false;
  plan_ = plan;
  w_ = w, h_ = h, outW_ = outW, outH_ = outH;
  columns_ = AxisTaps(w, plan.target.w, plan.smooth);
  rows_ = AxisTaps(h, plan.target.h, plan.smooth);
  widened_.assign(size_t(std::max(plan.target.w, 0)) * size_t(std::max(h, 0)), 0);
  configured_ = true;
  return true;
}

PictureScaler::Rows PictureScaler::Scale(const ScalePlan& plan, const uint32_t* picture, int w, int h,
                                         int picturePitch, int first, int last, uint32_t* screen, int outW,
                                         int outH, int screenPitch, bool whole) {
  if (Configure(plan, w, h, outW, outH)) whole = true;
  const Area& a = plan_.target;
  // The target clipped to the screen (a plan always fits; this keeps a bad one harmless).
  const bool fits = a.x >= 0 && a.y >= 0 && a.w > 0 && a.h > 0 && a.x + a.w <= outW && a.y + a.h <= outH;
  if (whole) {
    first = 0, last = h - 1;
    for (int y = 0; y < outH; ++y) {
      uint32_t* row = screen + size_t(y) * size_t(screenPitch);
      if (!fits || y < a.y || y >= a.y + a.h) {
        std::memset(row, 0, size_t(outW) * 4);
      } else {
        std::memset(row, 0, size_t(a.x) * 4);
        std::memset(row + a.x + a.w, 0, size_t(outW - a.x - a.w) * 4);
      }
    }
  }
  first = std::max(first, 0);
  last = std::min(last, h - 1);
  if (!fits || w <= 0 || first > last) return whole ? Rows{0, outH} : Rows{};

  const int factor = a.w % w == 0 ? a.w / w : 0;  // across by a whole factor: no taps needed
  for (int y = first; y <= last; ++y) {
    const uint32_t* in = picture + size_t(y) * size_t(picturePitch);
    uint32_t* out = widened_.data() + size_t(y) * size_t(a.w);
    if (factor > 0)
      RepeatRow(in, w, factor, out);
    else
      WidenRow(in, columns_, out);
  }

  // The screen rows that show any of the changed rows: taps run in order.
  const auto from = std::partition_point(rows_.begin(), rows_.end(), [&](const Tap& t) { return t.second < first; });
  const auto to = std::partition_point(from, rows_.end(), [&](const Tap& t) { return t.first <= last; });
  for (auto it = from; it != to; ++it) {
    const int y = int(it - rows_.begin());
    uint32_t* out = screen + size_t(a.y + y) * size_t(screenPitch) + size_t(a.x);
    const uint32_t* upper = widened_.data() + size_t(it->first) * size_t(a.w);
    if (it->weight == 0) {
      std::memcpy(out, upper, size_t(a.w) * 4);
    } else {
      MixRows(upper, widened_.data() + size_t(it->second) * size_t(a.w), it->weight, out, a.w);
    }
  }
  if (whole) return Rows{0, outH};
  return Rows{a.y + int(from - rows_.begin()), a.y + int(to - rows_.begin())};
}

}  // namespace machine::scaling
