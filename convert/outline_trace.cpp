// Tracing pixel edges into contours: every side of an ink pixel that faces
// a blank one (or the outside) is a directed unit edge with the ink on its
// right; the edges are joined end to start into loops.
#include "convert/outline_trace.h"

#include <array>
#include <cstddef>

namespace convert {
namespace {

// Directions with y up, each the previous one turned right: up, right, down, left.
constexpr std::array<int, 4> kDx = {0, 1, 0, -1};
constexpr std::array<int, 4> kDy = {1, 0, -1, 0};

}  // namespace

std::vector<Contour> TraceOutline(const std::vector<uint8_t>& ink, int width, int height, int top) {
  auto inked = [&](int x, int row) {
    return x >= 0 && x < width && row >= 0 && row < height && ink[size_t(row) * width + x] != 0;
  };
  // Corners are numbered (width + 1) a grid line, from the top line down; an
  // edge leaving corner c in direction d is out[c * 4 + d].
  const int columns = width + 1;
  const size_t corners = size_t(columns) * (height + 1);
  std::vector<uint8_t> out(corners * 4, 0);
  auto corner = [&](int x, int line) { return size_t(line) * columns + x; };
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width; ++x) {
      if (!inked(x, row)) continue;
      // Line `row` is the pixel's top edge, `row + 1` its bottom edge.
      if (!inked(x - 1, row)) out[corner(x, row + 1) * 4 + 0] = 1;      // left side, going up
      if (!inked(x, row - 1)) out[corner(x, row) * 4 + 1] = 1;          // top, going right
      if (!inked(x + 1, row)) out[corner(x + 1, row) * 4 + 2] = 1;      // right side, going down
      if (!inked(x, row + 1)) out[corner(x + 1, row + 1) * 4 + 3] = 1;  // bottom, going left
    }
  }

  std::vector<Contour> contours;
  for (size_t start = 0; start < out.size(); ++start) {
    if (!out[start]) continue;
    // Walk the loop from this edge; at a corner with two ways on, the right
    // turn keeps pixels that touch only there apart.
    std::vector<GridPoint> points;
    std::vector<int> directions;
    size_t at = start / 4;
    int direction = int(start % 4);
    // The start edge stays marked until the loop comes back to it, so that
    // the turn rule can choose it there.
    for (bool first = true;; first = false) {
      if (!first) out[at * 4 + direction] = 0;
      const int x = int(at % columns), line = int(at / columns);
      points.push_back({x, top - line});
      directions.push_back(direction);
      at = corner(x + kDx[direction], line - kDy[direction]);
      int next = -1;
      for (int turn : {1, 0, 3}) {
        const int d = (direction + turn) % 4;
        if (out[at * 4 + d]) {
          next = d;
          break;
        }
      }
      if (next < 0 || at * 4 + size_t(next) == start) break;
      direction = next;
    }
    out[start] = 0;
    // Only the corners where the direction changes.
    Contour contour;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
      if (directions[i] != directions[(i + n - 1) % n]) contour.push_back(points[i]);
    }
    contours.push_back(std::move(contour));
  }
  return contours;
}

}  // namespace convert
