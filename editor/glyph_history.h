#pragma once
// Undo and redo on the font editing screen. The screen is the working copy of
// the font, so a step keeps the glyph cells that a change touched as they were
// before it, straight from the frame buffer.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace ed {

// Some glyph cells of the editing screen as the frame buffer holds them: for
// each code, `height` rows of the cell's 8 columns.
struct GlyphCells {
  std::vector<int> codes;
  std::string pixels;
};
GlyphCells ReadCells(std::vector<int> codes, int height);
void WriteCells(const GlyphCells& cells, int height);
std::vector<int> AllCodes();  // 0 to 255

class GlyphHistory {
 public:
  static constexpr size_t kSteps = 100;  // the oldest step goes beyond this

  explicit GlyphHistory(int height) : height_(height) {}
  // After a change: keeps `before` as the step `name` when the cells differ
  // from it now, and drops the steps that could be redone. A change that
  // changed nothing is no step.
  void Record(const std::string& name, GlyphCells before);
  // Put back the cells of the last step (Undo) or of the last undone step
  // (Redo); the step's name, "" when there is none.
  std::string Undo();
  std::string Redo();

 private:
  struct Step {
    std::string name;
    GlyphCells cells;
  };
  std::string Swap(std::deque<Step>& from, std::deque<Step>& to);

  int height_;
  std::deque<Step> undo_, redo_;
};

}  // namespace ed
