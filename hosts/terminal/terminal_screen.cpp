// Drawing the text screen on an ANSI terminal.
#include "hosts/terminal/terminal_screen.h"

#include <algorithm>

#include "base/cp437.h"

namespace machine::terminal {
namespace {

// PC colour order (blue, green, cyan, red, ...) to ANSI order (red, green, yellow, blue, ...).
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string MoveTo(int row, int col) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

bool SameCell(const TextCell& a, const TextCell& b) { return a.ch == b.ch && a.attr == b.attr; }

}  // namespace

std::string AnsiScreen::Sgr(uint8_t attr) const {
  // Attribute 0x1E gives fg 14 and bg 1, so the result ends in "0;93;44m", or "0;1;33;44m" with
  // boldBright_.
  const int fg = attr & 15, bg = (attr >> 4) & 7;  // bit 7 blinks on a PC: not shown
  // The leading 0 clears bold left by an earlier bright cell, which a plain colour code would not
  // switch off.
  std::string s = "\x1b[0;";
  if (fg >= 8 && boldBright_)
    s += "1;" + std::to_string(30 + kAnsi[fg - 8]);
  else
    s += std::to_string((fg >= 8 ? 90 : 30) + kAnsi[fg & 7]);
  s += ";" + std::to_string(40 + kAnsi[bg]) + "m";
  return s;
}

std::string AnsiScreen::Update(const Vga& vga, int rows, int cols, bool redraw) {
  std::string out;
  const size_t count = size_t(vga.textCols) * vga.textRows;
  // Leaving here keeps shown_ and the cursor fields as they are, so the next text-mode call still
  // compares with what was last drawn.
  if (!IsTextMode(vga.mode) || vga.cells.size() < count) return out;
  const bool full = redraw || vga.textCols != cols_ || vga.textRows != rows_ || shown_.size() != count;
  if (full) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    // No 8-bit attribute equals -1, so the first cell drawn sends its colours.
    attr_ = -1;
    cursorRow_ = cursorCol_ = -1;
    shown_.assign(vga.cells.begin(), vga.cells.begin() + count);
    cols_ = vga.textCols;
    rows_ = vga.textRows;
  }
  const int drawRows = std::min(vga.textRows, rows), drawCols = std::min(vga.textCols, cols);
  int atRow = -1, atCol = -1;  // where the terminal's cursor stands after our writes
  for (int r = 0; r < drawRows; ++r) {
    for (int c = 0; c < drawCols; ++c) {
      const size_t i = size_t(r) * vga.textCols + c;
      const TextCell& cell = vga.cells[i];
      // Cells beyond drawRows or drawCols never get here, so a terminal that grows needs `redraw`
      // to show them.
      if (!full && SameCell(cell, shown_[i])) continue;
      shown_[i] = cell;
      // Neighbouring changed cells follow each other without a move. A new row gets one, so
      // nothing depends on how the terminal wraps at its last column.
      if (atRow != r || atCol != c) out += MoveTo(r, c);
      if (cell.attr != attr_) {
        out += Sgr(cell.attr);
        attr_ = cell.attr;
      }
      out += Utf8(std::string(1, char(cell.ch)));
      atRow = r;
      atCol = c + 1;
    }
  }
  // Kept even while the cursor is hidden, because Leave needs the row.
  biosCursorRow_ = vga.cursorRow;
  const bool cursorOn = vga.cursorVisible && vga.cursorRow < drawRows && vga.cursorCol < drawCols;
  const int wantRow = cursorOn ? vga.cursorRow : -1, wantCol = cursorOn ? vga.cursorCol : -1;
  // Any cell written has moved the terminal's cursor, so only an empty `out` allows skipping the
  // cursor sequence.
  if (out.empty() && wantRow == cursorRow_ && wantCol == cursorCol_) return out;
  if (cursorOn) {
    out += MoveTo(wantRow, wantCol) + "\x1b[?25h";
  } else {
    out += "\x1b[?25l";
  }
  cursorRow_ = wantRow;
  cursorCol_ = wantCol;
  return out;
}

std::string AnsiScreen::Leave(int rows) const {
  int used = 0;  // rows down to the last one that shows a character
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) {
      uint8_t ch = shown_[size_t(r) * cols_ + c].ch;
      if (ch != ' ' && ch != 0) used = r + 1;
    }
  // `used` is already the row below the text: with text down to row 4 it is 5, and a cursor on row
  // 7 moves the shell to 7.
  int row = std::max(used, biosCursorRow_);  // 0-based row for the shell
  std::string out = "\x1b[0m\x1b[?25h";
  if (row < rows) {
    out += MoveTo(row, 0);
  } else {
    // No free row is left, so the line feed on the bottom row scrolls the screen up by one.
    out += MoveTo(std::max(rows - 1, 0), 0) + "\r\n";
  }
  return out;
}

}  // namespace machine::terminal
