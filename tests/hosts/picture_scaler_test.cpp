// The CPU scaler of the window host: strokes of one pixel come out equally
// wide at factors below 2x, a changed band scales as the whole does, and the
// bars around the picture are black.
#include "hosts/picture_scaler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace s = machine::scaling;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// The ink of each stroke along one line of the screen: the sum of a
// channel (0..1) between the gaps, which are at least one pixel of black.
std::vector<double> StrokeWidths(const std::vector<double>& line) {
  std::vector<double> widths;
  double sum = 0;
  for (double v : line) {
    if (v == 0 && sum > 0) widths.push_back(sum), sum = 0;
    sum += v;
  }
  if (sum > 0) widths.push_back(sum);
  return widths;
}

TEST(PictureScaler, StrokesOfOnePixelEquallyWideBelowTwice) {
  // 640 x 480 with strokes of one pixel across and down every 5 pixels, so
  // each meets the screen's grid at another phase.
  const int w = 640, h = 480;
  std::vector<uint32_t> picture(size_t(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x % 5 == 2 || y % 5 == 2) picture[size_t(y) * w + x] = kWhite;
  struct Case {
    int outW, outH;
    double factor;
  };
  for (const Case c : {Case{800, 600, 1.25}, Case{960, 720, 1.5}, Case{1120, 840, 1.75}}) {
    SCOPED_TRACE(testing::Message() << c.outW << "x" << c.outH);
    const s::ScalePlan plan = s::PlanScale(s::ScaleMode::Sharp, w, h, c.outW, c.outH);
    ASSERT_TRUE(plan.smooth);
    std::vector<uint32_t> screen(size_t(c.outW) * c.outH, 0x123456);
    s::PictureScaler scaler;
    scaler.Scale(plan, picture.data(), w, h, w, 0, h - 1, screen.data(), c.outW, c.outH, c.outW, true);
    // Along a row between the strokes across, and down a column between those down.
    const int row = int(std::lround((5 * 10 + 0.5) * c.factor)), column = int(std::lround((5 * 20 + 0.5) * c.factor));
    std::vector<double> across, down;
    for (int x = 0; x < c.outW; ++x) across.push_back((screen[size_t(row) * c.outW + x] & 0xFF) / 255.0);
    for (int y = 0; y < c.outH; ++y) down.push_back((screen[size_t(y) * c.outW + column] >> 8 & 0xFF) / 255.0);
    for (const auto* line : {&across, &down}) {
      const std::vector<double> widths = StrokeWidths(*line);
      ASSERT_EQ(widths.size(), size_t(line == &across ? w : h) / 5);
      for (double width : widths) EXPECT_NEAR(width, c.factor, 0.02);
      // Each edge blended into one screen pixel at most: a stroke has two
      // blended pixels at most, the rest full.
      int blended = 0, most = 0;
      for (double v : *line) blended = v == 0 ? 0 : blended + (v < 1), most = std::max(most, blended);
      EXPECT_LE(most, 2);
    }
  }
}

TEST(PictureScaler, BandScalesAsTheWholeAndBarsAreBlack) {
  struct Case {
    s::ScaleMode mode;
    int w, h, outW, outH;
  };
  using M = s::ScaleMode;
  for (const Case c : {Case{M::Sharp, 320, 200, 1280, 960}, Case{M::Sharp, 640, 400, 1160, 720},
                       Case{M::Sharp, 640, 480, 500, 400}, Case{M::Integer, 320, 200, 1280, 960},
                       Case{M::Nearest, 320, 200, 1000, 600}}) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << ": " << c.w << "x" << c.h << " in " << c.outW << "x" << c.outH);
    std::vector<uint32_t> picture(size_t(c.w) * c.h);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
    const s::ScalePlan plan = s::PlanScale(c.mode, c.w, c.h, c.outW, c.outH);
    std::vector<uint32_t> screen(size_t(c.outW) * c.outH, 0x123456), fresh = screen;
    s::PictureScaler scaler, other;
    scaler.Scale(plan, picture.data(), c.w, c.h, c.w, 0, c.h - 1, screen.data(), c.outW, c.outH, c.outW, true);
    // A band changes: only the screen rows that show it are written.
    for (int y = 50; y <= 60; ++y)
      for (int x = 0; x < c.w; ++x) picture[size_t(y) * c.w + x] ^= 0x0F0F0F;
    const std::vector<uint32_t> before = screen;
    const s::PictureScaler::Rows rows =
        scaler.Scale(plan, picture.data(), c.w, c.h, c.w, 50, 60, screen.data(), c.outW, c.outH, c.outW, false);
    other.Scale(plan, picture.data(), c.w, c.h, c.w, 0, c.h - 1, fresh.data(), c.outW, c.outH, c.outW, true);
    EXPECT_EQ(screen, fresh);
    ASSERT_LT(rows.first, rows.end);
    for (int y = 0; y < c.outH; ++y) {
      const bool written = y >= rows.first && y < rows.end;
      const bool same = std::equal(before.begin() + y * c.outW, before.begin() + (y + 1) * c.outW,
                                   screen.begin() + y * c.outW);
      if (!written) {
        EXPECT_TRUE(same) << "row " << y;
      }
    }
    const s::Area& a = plan.target;
    for (int y = 0; y < c.outH; ++y)
      for (int x = 0; x < c.outW; ++x)
        if (x < a.x || x >= a.x + a.w || y < a.y || y >= a.y + a.h) {
          ASSERT_EQ(screen[size_t(y) * c.outW + x], 0u);
        }
  }
}

TEST(PictureScaler, TapsAtWholeFactorsAndBeyondThePicture) {
  // A whole factor mixes nothing; scaling down stays within the picture.
  for (const auto& t : s::AxisTaps(320, 1280, true)) EXPECT_EQ(t.weight, 0u);
  for (const auto& t : s::AxisTaps(640, 500, true)) {
    EXPECT_GE(t.first, 0);
    EXPECT_LT(t.second, 640);
    EXPECT_LT(t.weight, 256u);
  }
  const auto nearest = s::AxisTaps(3, 4, false);
  EXPECT_EQ(nearest[3].first, 2);
  EXPECT_TRUE(s::AxisTaps(0, 10, true).size() == 10 && s::AxisTaps(10, 0, true).empty());
}

}  // namespace
