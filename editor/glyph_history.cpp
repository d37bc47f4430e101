// Undo steps of the editing screen: glyph cells read from and written to the
// frame buffer, kept in a bounded history.
#include "editor/glyph_history.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <utility>

#include "editor/glyph_commands.h"

namespace ed {

namespace {
constexpr int kCellColumns = 8;
}  // namespace

GlyphCells ReadCells(std::vector<int> codes, int height) {
  GlyphCells cells{std::move(codes), {}};
  cells.pixels.resize(cells.codes.size() * static_cast<size_t>(std::max(height, 0)) * kCellColumns);
  char* to = cells.pixels.data();
  for (int code : cells.codes) {
    for (int r = 0; r < height; ++r, to += kCellColumns) std::memcpy(to, CellRow(code, r), kCellColumns);
  }
  return cells;
}

void WriteCells(const GlyphCells& cells, int height) {
  const char* from = cells.pixels.data();
  for (int code : cells.codes) {
    for (int r = 0; r < height; ++r, from += kCellColumns) std::memcpy(CellRow(code, r), from, kCellColumns);
  }
}

namespace {

bool ScreenShows(const GlyphCells& cells, int height) {
  const char* at = cells.pixels.data();
  for (int code : cells.codes) {
    for (int r = 0; r < height; ++r, at += kCellColumns) {
      if (std::memcmp(CellRow(code, r), at, kCellColumns) != 0) return false;
    }
  }
  return true;
}

}  // namespace

std::vector<int> AllCodes() {
  std::vector<int> codes(256);
  std::iota(codes.begin(), codes.end(), 0);
  return codes;
}

void GlyphHistory::Record(const std::string& name, GlyphCells before) {
  if (ScreenShows(before, height_)) return;
  undo_.push_back({name, std::move(before)});
  if (undo_.size() > kSteps) undo_.pop_front();
  redo_.clear();
}

std::string GlyphHistory::Undo() { return Swap(undo_, redo_); }
std::string GlyphHistory::Redo() { return Swap(redo_, undo_); }

// The step's cells go back on the screen; what they showed becomes the step
// that leads the other way.
std::string GlyphHistory::Swap(std::deque<Step>& from, std::deque<Step>& to) {
  if (from.empty()) return "";
  Step step = std::move(from.back());
  from.pop_back();
  GlyphCells now = ReadCells(step.cells.codes, height_);
  WriteCells(step.cells, height_);
  to.push_back({step.name, std::move(now)});
  return to.back().name;
}

}  // namespace ed
