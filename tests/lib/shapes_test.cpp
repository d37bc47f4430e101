/*
 * Draws lines, circles and discs on a mode 13h screen and compares the changed pixels with exact
 * sets, bounding boxes or row runs. WrittenPoints turns changed bytes into coordinates, ExtentOf
 * reduces them to a box, and RunIn checks a row for gaps. These helpers see a pixel only if it
 * differs from the background, so shapes must not use colour 9. A test that needs a clean screen
 * midway calls SetUp again. Some calls pass variables so that the step, angle and aspect values
 * written back can be checked.
 */
#include "lib/shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "tests/lib/draw_fixture.h"

namespace {

using ShapesTest = DrawTest;
using Point = std::pair<int, int>;

// Every written pixel of the visible screen as (x, y).
std::set<Point> WrittenPoints() {
  std::set<Point> points;
  for (int offset : DrawTest::Written()) {
    // Offsets from 64000 up lie below the last visible row and are dropped here; a test for stray
    // writes there must use Written() itself.
    if (offset < 64000) points.insert({offset % 320, offset / 320});
  }
  return points;
}

struct Extent {
  int left, right, top, bottom;
};
Extent ExtentOf(const std::set<Point>& points) {
  // The start values lie just outside the opposite edges, so the first point replaces them all. An
  // empty set leaves left 320 and right -1.
  Extent e{320, -1, 200, -1};
  for (auto [x, y] : points) {
    e.left = std::min(e.left, x);
    e.right = std::max(e.right, x);
    e.top = std::min(e.top, y);
    e.bottom = std::max(e.bottom, y);
  }
  return e;
}

// The written columns of screen row y as one run; {-1, -1} when none.
std::pair<int, int> RunIn(int y) {
  int from = -1, to = -1, count = 0;
  for (int x = 0; x < 320; ++x) {
    if (DrawTest::At(x, y) == DrawTest::kBackground) continue;
    if (from < 0) from = x;
    to = x;
    ++count;
  }
  // Without gaps the count equals the span: columns 154 to 166 give 13. A gap fails the test here,
  // but the outer columns are still returned.
  EXPECT_TRUE(from < 0 || count == to - from + 1) << "row " << y << " is not one run";
  return {from, to};
}

TEST_F(ShapesTest, VerticalLineOf181Pixels) {
  int x1 = 310, y1 = 10, x2 = 310, y2 = 190, colour = 60, step = 0;
  DrawLine(x1, y1, x2, y2, colour, step);
  EXPECT_EQ(step, 1);
  std::set<Point> expected;
  for (int y = 10; y <= 190; ++y) expected.insert({310, y});
  EXPECT_EQ(WrittenPoints(), expected);
}

TEST_F(ShapesTest, LineStepIsWrittenBack) {
  struct Case {
    int step, stored;
  };
  // Steps 0 and -7 are stored as 1, while a positive step stays as passed.
  for (const Case c : {Case{0, 1}, Case{-7, 1}, Case{1, 1}, Case{3, 3}}) {
    int x1 = 0, y1 = 0, x2 = 10, y2 = 0, colour = 1, step = c.step;
    DrawLine(x1, y1, x2, y2, colour, step);
    EXPECT_EQ(step, c.stored);
  }
}

TEST_F(ShapesTest, DottedLinesStopShortOfTheirEndPoint) {
  // Length 175 in both; the last points are i = 174 and i = 172.
  struct Case {
    int x1, y1, step, points;
    Point last;
  };
  // The distances 150 and 90 give 174.93, rounded to 175. Step 2 visits i = 0 to 174, which is 88
  // points, the last at 310 - 150 * 174 / 175 = 160.86, so column 161. Step 4 ends at i = 172
  // after 44 points.
  const Case cases[] = {{310, 10, 2, 88, {161, 99}}, {310, 190, 4, 44, {163, 102}}};
  for (const Case& c : cases) {
    SetUp();
    DrawLine(c.x1, c.y1, 160, 100, 62, c.step);
    const std::set<Point> points = WrittenPoints();
    EXPECT_EQ(points.size(), static_cast<size_t>(c.points)) << c.step;
    EXPECT_TRUE(points.count({c.x1, c.y1}));
    EXPECT_TRUE(points.count(c.last)) << c.step;
    EXPECT_FALSE(points.count({160, 100})) << c.step;
  }
}

TEST_F(ShapesTest, DiagonalAndDegenerateLines) {
  DrawLine(0, 0, 100, 100, 5, 1);  // length 141, 142 points on 101 pixels
  std::set<Point> diagonal;
  for (int k = 0; k <= 100; ++k) diagonal.insert({k, k});
  EXPECT_EQ(WrittenPoints(), diagonal);

  // Ties round to the even pixel: x 0.5 -> 0, 1.5 -> 2; y 11.5 -> 12.
  SetUp();
  DrawLine(0, 10, 2, 13, 5, 1);  // length 4, steps 0.5 and 0.75
  EXPECT_EQ(WrittenPoints(), (std::set<Point>{{0, 10}, {0, 11}, {1, 12}, {2, 12}, {2, 13}}));

  SetUp();
  DrawLine(40, 50, 40, 50, 5, 1);  // equal end points: the point itself
  EXPECT_EQ(WrittenPoints(), (std::set<Point>{{40, 50}}));
}

TEST_F(ShapesTest, LinesWithFarEndPointsCrossTheWholeScreen) {
  // Unlike a box, which is dropped whole when partly off the screen, a line keeps its visible
  // pixels. Both lines stay on one screen and form a full cross.
  DrawLine(-100000, 100, 100000, 100, 5, 1);
  DrawLine(7, -100000, 7, 100000, 5, 1);
  std::set<Point> expected;
  for (int x = 0; x < 320; ++x) expected.insert({x, 100});
  for (int y = 0; y < 200; ++y) expected.insert({7, y});
  EXPECT_EQ(WrittenPoints(), expected);
}

TEST_F(ShapesTest, UprightEllipseAndWrittenBackDefaults) {
  int cx = 160, cy = 100, radius = 90, colour = 73, step = 0;
  float start = 0, end = 0, aspect = 2;
  DrawCircle(cx, cy, radius, colour, start, end, aspect, step);
  EXPECT_EQ(start, 0.0f);
  EXPECT_EQ(end, 6.283f);
  EXPECT_EQ(aspect, 2.0f);
  EXPECT_EQ(step, 1);
  const Extent e = ExtentOf(WrittenPoints());
  // Above aspect 1 the radius counts vertically and the width shrinks: 90 / 2 = 45 to each side of
  // 160, and the full 90 above and below 100.
  EXPECT_EQ(e.left, 115);
  EXPECT_EQ(e.right, 205);
  EXPECT_EQ(e.top, 10);
  EXPECT_EQ(e.bottom, 190);

  SetUp();
  aspect = 0;
  // The angles and step still hold what the first call stored, so only the aspect takes its
  // default. At 0.8 the height shrinks instead: 90 * 0.8 = 72, hence rows 28 to 172.
  DrawCircle(cx, cy, radius, colour, start, end, aspect, step);
  EXPECT_EQ(aspect, 0.8f);
  const Extent flat = ExtentOf(WrittenPoints());
  EXPECT_EQ(flat.left, 70);
  EXPECT_EQ(flat.right, 250);
  EXPECT_EQ(flat.top, 28);
  EXPECT_EQ(flat.bottom, 172);
}

TEST_F(ShapesTest, CircleAngleCount) {
  // Angles 0, 3/90, 6/90, ... up to 6.283: 189 points, 3 pixels apart, so
  // each lands on a pixel of its own (the same angle steps as radius 90 with
  // step 1, which gives 566 points).
  DrawCircle(160, 100, 90, 7, 0.0f, 6.283f, 1.0f, 3);
  // 6.283 / (3 / 90) is 188.49, so the multiples 0 to 188 fit.
  EXPECT_EQ(WrittenPoints().size(), 189u);
}

TEST_F(ShapesTest, ArcsFollowTheAngle) {
  DrawCircle(160, 100, 50, 7, 0.0f, 1.5708f, 1.0f, 1);  // counterclockwise from the right: the upper right quarter
  const std::set<Point> quarter = WrittenPoints();
  EXPECT_TRUE(quarter.count({210, 100}));
  const Extent e = ExtentOf(quarter);
  EXPECT_EQ(e.right, 210);
  EXPECT_EQ(e.bottom, 100);
  EXPECT_EQ(e.top, 50);
  EXPECT_GE(e.left, 160);

  // A negative radius gives a negative increment: the angle runs downwards.
  SetUp();
  DrawCircle(160, 100, -50, 7, 6.283f, 0.0f, 1.0f, 1);
  const Extent mirrored = ExtentOf(WrittenPoints());
  EXPECT_EQ(mirrored.left, 110);
  EXPECT_EQ(mirrored.right, 210);
  EXPECT_EQ(mirrored.top, 50);
  EXPECT_EQ(mirrored.bottom, 150);
  SetUp();
  // A falling angle that starts at 0 is already past the end 6.283, so no point is drawn.
  DrawCircle(160, 100, -50, 7, 0.0f, 6.283f, 1.0f, 1);
  EXPECT_TRUE(Written().empty());
}

TEST_F(ShapesTest, DegenerateCirclesEndAndDrawAtMostTheCentre) {
  // With radius 0 the increment step / radius is not finite, yet the call must end after the
  // centre pixel.
  DrawCircle(30, 40, 0, 7, 0.0f, 6.283f, 1.0f, 1);
  EXPECT_EQ(WrittenPoints(), (std::set<Point>{{30, 40}}));
  SetUp();
  FillCircle(30, 40, 0, 7, 1.0f);
  EXPECT_EQ(WrittenPoints(), (std::set<Point>{{30, 40}}));
  SetUp();
  FillCircle(30, 40, 0, 7, 0.5f);
  EXPECT_EQ(WrittenPoints(), (std::set<Point>{{30, 40}}));

  // Angles where the increment no longer counts, and angles or aspects that
  // are no numbers: each call returns.
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Floats near 1e7 are 1 apart, so adding 1 / 90 changes nothing and a loop waiting for 2e7 would
  // never finish.
  DrawCircle(160, 100, 90, 7, 1e7f, 2e7f, 1.0f, 1);
  DrawCircle(160, 100, 90, 7, 0.0f, inf, 1.0f, 1);
  DrawCircle(160, 100, 90, 7, nan, 1.0f, 1.0f, 1);
  DrawCircle(160, 100, 90, 7, 0.0f, 1.0f, nan, 1);
  FillCircle(160, 100, 40, 7, nan);
  FillCircle(160, 100, 40, 7, inf);
  FillCircle(160, 100, 40, 7, -1e-30f);
  // No pixels are compared for these calls; reaching this line is the result.
  SUCCEED();
}

TEST_F(ShapesTest, DiscRunsUseTheRowBoundaryNearerTheCentre) {
  int cx = 160, cy = 100, radius = 40, colour = 12;
  float aspect = 1;
  FillCircle(cx, cy, radius, colour, aspect);
  struct Case {
    int row;
    std::pair<int, int> run;
  };
  // Row i from the centre is measured at i - 0.5. For i = 40, the root of 40² - 39.5² is 6.3,
  // rounded to 6, so the run is 154 to 166; measuring at 40 would leave one pixel.
  const Case cases[] = {
      {100, {120, 200}},  // 81 pixels
      {99, {120, 200}},
      {101, {120, 200}},
      {60, {154, 166}},  // 13 pixels at i = 40
      {140, {154, 166}},
      {59, {-1, -1}},
      {141, {-1, -1}},
  };
  for (const Case& c : cases) EXPECT_EQ(RunIn(c.row), c.run) << c.row;
  for (int y = 60; y <= 140; ++y) RunIn(y);  // every row is one run
  EXPECT_EQ(aspect, 1.0f);
}

TEST_F(ShapesTest, EllipseRowsFollowTheAspect) {
  struct Case {
    float aspect, stored;
    int top, bottom, left, right;
  };
  // Up to aspect 1 the height is scaled, 40 * 0.5 = 20 and 40 * 0.8 = 32 rows each way; above 1
  // the width is divided, 40 / 2 = 20.
  const Case cases[] = {
      {0.5f, 0.5f, 80, 120, 120, 200},
      {0.0f, 0.8f, 68, 132, 120, 200},  // aspect 0 stands for 0.8
      {2.0f, 2.0f, 60, 140, 140, 180},  // upright: 20 to each side
  };
  for (const Case& c : cases) {
    SetUp();
    int cx = 160, cy = 100, radius = 40, colour = 12;
    float aspect = c.aspect;
    FillCircle(cx, cy, radius, colour, aspect);
    EXPECT_EQ(aspect, c.stored);
    const Extent e = ExtentOf(WrittenPoints());
    EXPECT_EQ(e.top, c.top) << c.aspect;
    EXPECT_EQ(e.bottom, c.bottom) << c.aspect;
    EXPECT_EQ(e.left, c.left) << c.aspect;
    EXPECT_EQ(e.right, c.right) << c.aspect;
  }
}

TEST_F(ShapesTest, DiscsAreClippedToTheScreen) {
  FillCircle(10, 100, 40, 12, 1.0f);  // crosses the left edge
  EXPECT_EQ(RunIn(100), (std::pair<int, int>{0, 50}));
  // Unclipped, columns -30 to -1 would land at the right end of the row above, which this extent
  // would reveal.
  EXPECT_EQ(ExtentOf(WrittenPoints()).right, 50);

  SetUp();
  FillCircle(310, 100, 40, 12, 1.0f);  // crosses the right edge
  EXPECT_EQ(RunIn(100), (std::pair<int, int>{270, 319}));
  EXPECT_EQ(ExtentOf(WrittenPoints()).left, 270);

  SetUp();
  FillCircle(160, 195, 40, 12, 1.0f);  // crosses the bottom: no row past 199
  const std::vector<int> written = Written();
  // Written() lists offsets in ascending order, so the last one bounds them all.
  EXPECT_LT(written.back(), 64000);
  EXPECT_EQ(ExtentOf(WrittenPoints()).top, 155);

  SetUp();
  FillCircle(160, -30, 40, 12, 1.0f);  // above the top: rows 0..10 remain
  const Extent e = ExtentOf(WrittenPoints());
  EXPECT_EQ(e.top, 0);
  EXPECT_EQ(e.bottom, 10);
  EXPECT_EQ(RunIn(10), (std::pair<int, int>{154, 166}));

  SetUp();
  FillCircle(160, 1000000, 40, 12, 1.0f);
  // Its rows are visible but its runs start at column 99960 or beyond; they must vanish, not
  // shrink to column 319.
  FillCircle(100000, 100, 40, 12, 1.0f);
  EXPECT_TRUE(Written().empty());
}

}  // namespace
