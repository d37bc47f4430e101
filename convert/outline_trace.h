#pragma once
// The outline of a glyph's pixels: the union of its ink squares as closed
// contours on the pixel grid. Each contour runs with the ink on its right
// (outer contours clockwise, holes counter-clockwise, as TrueType wants);
// a straight run of pixel edges is one edge, so every point is a corner.
// Pixels that touch only at a corner lie on separate contours that share
// that point, so a non-zero fill gives exactly the pixels.
#include <cstdint>
#include <vector>

namespace convert {

struct GridPoint {
  int x = 0, y = 0;  // pixel-grid corners: x to the right, y up
  bool operator==(const GridPoint&) const = default;
};

using Contour = std::vector<GridPoint>;

// `ink` is width x height, row by row from the top, 1 = ink. Points have y
// = `top` at the top edge of row 0 and go down one a row (top - height at
// the bottom of the last row).
std::vector<Contour> TraceOutline(const std::vector<uint8_t>& ink, int width, int height, int top);

}  // namespace convert
