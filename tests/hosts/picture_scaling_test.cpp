// Scaling plans for the PC's picture, and the default window size.
#include "hosts/picture_scaling.h"

#include <gtest/gtest.h>

#include <utility>

namespace s = machine::scaling;

namespace {

TEST(PictureScaling, PlansPerModeAndWindow) {
  struct Case {
    s::ScaleMode mode;
    int pw, ph, ow, oh;
    s::Area target;
    bool smooth;
  };
  using M = s::ScaleMode;
  const Case cases[] = {
      // Sharp: the 4:3 area, smooth unless the factors are whole.
      {M::Sharp, 320, 200, 1280, 960, {0, 0, 1280, 960}, true},
      {M::Sharp, 640, 480, 1280, 960, {0, 0, 1280, 960}, false},
      {M::Sharp, 640, 480, 960, 720, {0, 0, 960, 720}, true},
      {M::Sharp, 640, 400, 1160, 720, {100, 0, 960, 720}, true},
      {M::Sharp, 640, 480, 320, 240, {0, 0, 320, 240}, true},  // smaller than the picture
      // Integer: the largest whole block of the pixel's 4:3 shape that fits, centred.
      {M::Integer, 320, 200, 1280, 960, {160, 80, 960, 800}, false},     // 3 x 4
      {M::Integer, 320, 200, 1600, 1200, {0, 0, 1600, 1200}, false},     // 5 x 6, exact
      {M::Integer, 320, 200, 1001, 637, {20, 18, 960, 600}, false},      // 3 x 3: too low for 3 x 4
      {M::Integer, 320, 200, 3840, 2160, {640, 80, 2560, 2000}, false},  // 8 x 10
      {M::Integer, 640, 480, 1280, 960, {0, 0, 1280, 960}, false},       // 2 x 2
      {M::Integer, 640, 480, 1000, 900, {180, 210, 640, 480}, false},    // 1 x 1
      {M::Integer, 320, 400, 1280, 960, {0, 80, 1280, 800}, false},      // 4 x 2, wide pixels
      {M::Integer, 640, 480, 600, 450, {0, 0, 600, 450}, false},         // too small: nearest
      // Nearest: the 4:3 area as it is.
      {M::Nearest, 320, 200, 1000, 600, {100, 0, 800, 600}, false},
      // Nothing to show: the area, nothing else.
      {M::Sharp, 0, 0, 640, 480, {0, 0, 640, 480}, false},
  };
  for (const Case& c : cases) {
    const s::ScalePlan plan = s::PlanScale(c.mode, c.pw, c.ph, c.ow, c.oh);
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << ", " << c.pw << "x" << c.ph << " in " << c.ow
                                    << "x" << c.oh);
    EXPECT_EQ(plan.target.x, c.target.x);
    EXPECT_EQ(plan.target.y, c.target.y);
    EXPECT_EQ(plan.target.w, c.target.w);
    EXPECT_EQ(plan.target.h, c.target.h);
    EXPECT_EQ(plan.smooth, c.smooth);
  }
}

TEST(PictureScaling, ModeNamesAndDefaultWindow) {
  EXPECT_EQ(s::ParseScaleMode(""), s::ScaleMode::Sharp);
  EXPECT_EQ(s::ParseScaleMode("sharp"), s::ScaleMode::Sharp);
  EXPECT_EQ(s::ParseScaleMode("integer"), s::ScaleMode::Integer);
  EXPECT_EQ(s::ParseScaleMode("nearest"), s::ScaleMode::Nearest);
  EXPECT_EQ(s::ParseScaleMode("Sharp"), std::nullopt);
  EXPECT_EQ(s::ParseScaleMode("linear"), std::nullopt);

  const auto defaultSize = [](int usableW, int usableH) {
    int w, h;
    s::DefaultWindowSize(usableW, usableH, w, h);
    return std::pair(w, h);
  };
  EXPECT_EQ(defaultSize(1920, 1053), std::pair(1280, 960));  // 1080 lines less a panel
  EXPECT_EQ(defaultSize(1366, 738), std::pair(640, 480));
  EXPECT_EQ(defaultSize(800, 500), std::pair(640, 480));  // less than fits: the smallest
  EXPECT_EQ(defaultSize(3840, 2100), std::pair(2560, 1920));
}

}  // namespace
