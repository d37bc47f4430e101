// Undo steps of the editing screen: glyph cells read from and written to the
// frame buffer, kept in a bounded history.
#include "editor/glyph_history.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>

#include "editor/editing_screen.h"
#include "machine/video.h"

namespace ed {

namespace {

constexpr int kCellColumns = 8;

uint8_t* CellRow(int code, int row) {
  return machine::SegmentA000() + 320 * (screen::CellY(code) + row) + screen::CellX(code);
}

}  // namespace

GlyphCells ReadCells(std::vector<int> codes, int height) {
  GlyphCells cells{std::move(codes), {}};
  cells.pixels.reserve(cells.codes.size() * static_cast<size_t>(height) * kCellColumns);
  for (int code : cells.codes) {
    for (int r = 0; r < height; ++r) cells.pixels.append(reinterpret_cast<const char*>(CellRow(code, r)), kCellColumns);
  }
  return cells;
}

void WriteCells(const GlyphCells& cells, int height) {
  const char* from = cells.pixels.data();
  for (int code : cells.codes) {
    for (int r = 0; r < height; ++r, from += kCellColumns) std::copy_n(from, kCellColumns, CellRow(code, r));
  }
}

std::vector<int> AllCodes() {
  std::vector<int> codes(256);
  std::iota(codes.begin(), codes.end(), 0);
  return codes;
}

void GlyphHistory::Record(const std::string& name, GlyphCells before) {
  if (ReadCells(before.codes, height_).pixels == before.pixels) return;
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
