// The text console over the BIOS text cells (or 8x8 glyphs in graphics modes),
// with its own cursor, colours and text window, and the 640x480 pixel console.
#include "machine/console.h"

#include <algorithm>

#include "machine/dosfs.h"
#include "machine/input.h"
#include "machine/internal.h"
#include "machine/video.h"

namespace machine {
namespace {

// Window and cursor are both held in absolute screen cells; Locate, CursorRow and CursorCol
// convert to and from positions counted from the window's corner.
struct ConsoleState {
  int top = 1, bottom = 25, left = 1, right = 80;  // window, screen cells, inclusive
  int row = 1, col = 1;                            // screen cells; col == right + 1: the row is full, the next character wraps
  int fg = 7, bg = 0;
};

ConsoleState con;

bool TextMode() { return IsTextMode(GetVga().mode); }
int GridCols() { return GetVga().textCols; }
int GridRows() { return GetVga().textRows; }
// Background in the high four bits, foreground in the low four: 15 on 1 gives 0x1F. Color keeps
// the background at 7 or less, so bit 7 stays clear.
uint8_t Attr() { return uint8_t((con.bg << 4) | con.fg); }

// Cells outside the grid are dropped. In graphics modes a cell is 8x8 pixels, so row 2, column 3
// starts at pixel (16, 8).
void PutCell(int row, int col, uint8_t c) {
  Vga& v = GetVga();
  if (row < 1 || row > v.textRows || col < 1 || col > v.textCols) return;
  if (TextMode())
    v.cells[size_t(row - 1) * v.textCols + size_t(col - 1)] = TextCell{c, Attr()};
  else
    internal::DrawGraphicsGlyph(8 * (col - 1), 8 * (row - 1), c, RomFont8x8(), 8, con.fg, con.bg);
}

void ClearCells(int top, int bottom, int left, int right) {
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) PutCell(r, c, ' ');
}

void ScrollWindow() {
  Vga& v = GetVga();
  if (TextMode()) {
    // `r` is the 1-based target row and, read as a 0-based index, the row below it, which is the
    // source. Going downwards copies each row before it is overwritten.
    for (int r = con.top; r < con.bottom; ++r)
      std::copy_n(v.cells.begin() + ptrdiff_t(r) * v.textCols + (con.left - 1), con.right - con.left + 1,
                  v.cells.begin() + ptrdiff_t(r - 1) * v.textCols + (con.left - 1));
    ClearCells(con.bottom, con.bottom, con.left, con.right);
  } else {
    internal::ScrollGraphics(8 * (con.top - 1), 8 * con.bottom, 8);
  }
}

void NewLine() {
  con.col = con.left;
  if (con.row < con.bottom)
    ++con.row;
  else
    ScrollWindow();
}

void PutChar(uint8_t c) {
  // The wrap waits for the next character, so filling the last cell of the bottom row does not
  // scroll yet.
  if (con.col > con.right) NewLine();
  PutCell(con.row, con.col, c);
  ++con.col;
}

// Where the next character goes, in screen cells.
void NextPosition(int& row, int& col) {
  row = con.row;
  col = con.col;
  // Reports where the pending wrap will lead without performing it. On the bottom row the row
  // number stays, because the wrap will scroll instead.
  if (col > con.right) {
    col = con.left;
    if (row < con.bottom) ++row;
  }
}

void SyncCursor() {
  int row, col;
  NextPosition(row, col);
  Vga& v = GetVga();
  v.cursorRow = row - 1;
  v.cursorCol = col - 1;
}

// Takes its size from the current video state, so it has to run after a mode change. The hardware
// cursor is left to the caller's SyncCursor.
void WholeScreenWindow() {
  con.top = 1;
  con.bottom = GridRows();
  con.left = 1;
  con.right = GridCols();
  con.row = con.top;
  con.col = con.left;
}

}  // namespace

namespace internal {

void ResetConsole() {
  con.fg = 7;
  con.bg = 0;
  WholeScreenWindow();
  SyncCursor();
}

void ConsoleScreenChanged(bool modeSet) {
  // A window that still fits keeps its place and only loses rows at the bottom: with rows 1 to 50
  // on a 25-row screen, bottom becomes 25 and a cursor on row 40 moves to 25.
  if (modeSet || con.top > GridRows() || con.right > GridCols()) {
    WholeScreenWindow();
  } else {
    con.bottom = std::min(con.bottom, GridRows());
    con.row = std::min(con.row, con.bottom);
  }
  SyncCursor();
}

}  // namespace internal

void Cls() {
  if (TextMode()) {
    ClearCells(con.top, con.bottom, con.left, con.right);
  } else {
    GraphicsFillRect(8 * (con.left - 1), 8 * (con.top - 1), 8 * con.right - 1, 8 * con.bottom - 1, con.bg);
  }
  con.row = con.top;
  con.col = con.left;
  SyncCursor();
  DropUnseenButtonChanges();
}

void Locate(int row, int col) {
  // Each coordinate is checked by itself, and one outside the window keeps its old value. In a
  // window starting at row 5, row 3 is screen row 7.
  if (row >= 1 && row <= con.bottom - con.top + 1) con.row = con.top + row - 1;
  if (col >= 1 && col <= con.right - con.left + 1) con.col = con.left + col - 1;
  SyncCursor();
}

void ShowCursor(bool on) { GetVga().cursorVisible = on; }

void Color(int foreground, int background) {
  if (foreground >= 0 && foreground <= 15) con.fg = foreground;
  if (background >= 0 && background <= 7) con.bg = background;
}

int CursorRow() {
  int row, col;
  NextPosition(row, col);
  return row - con.top + 1;
}

int CursorCol() {
  int row, col;
  NextPosition(row, col);
  return col - con.left + 1;
}

int ForegroundColor() { return con.fg; }
int BackgroundColor() { return con.bg; }

void Print(std::string_view cp437) {
  if (cp437.empty()) return;
  int length = int(cp437.size());
  int width = con.right - con.left + 1;
  int rest = con.right - con.col + 1;
  // With 80 columns and the cursor in column 75, 6 cells are left: 10 characters move to the next
  // row, while 100 start right here and wrap in PutChar.
  if (length > rest && length <= width && con.col != con.left) NewLine();
  for (char ch : cp437) {
    auto c = static_cast<uint8_t>(ch);
    if (c == 7) continue;  // the bell makes no picture
    if (c == 10 || c == 13) {
      NewLine();
      continue;
    }
    PutChar(c);
  }
  SyncCursor();
}

void PrintLine(std::string_view cp437) {
  Print(cp437);
  // After a text that exactly fills the row, this takes the place of the pending wrap, so no blank
  // row appears.
  NewLine();
  SyncCursor();
}

void PrintZone() {
  int width = con.right - con.left + 1;
  int at = con.col - con.left + 1;  // width + 1 when the row is full
  // Integer division finds the current zone: columns 1 to 14 lead to 15, column 15 to 29. From
  // column 71 the result is 85, past an 80-column row, so a new line starts. The gap is filled
  // with blanks, which overwrite what stood there.
  int zone = ((at - 1) / 14 + 1) * 14 + 1;
  if (zone <= width) {
    while (con.col < con.left + zone - 1) PutChar(' ');
  } else {
    NewLine();
  }
  SyncCursor();
}

std::string FormatInt(long value) {
  // A negative number brings its own sign: 42 becomes " 42 " and -42 becomes "-42 ".
  std::string digits = std::to_string(value);
  return (value < 0 ? digits : " " + digits) + " ";
}

void PrintInt(long value) { Print(FormatInt(value)); }

void SetWindow(int top, int bottom, int left, int right) {
  // An invalid window is ignored as a whole; window and cursor stay as they were.
  if (top < 1 || top > bottom || bottom > GridRows() || left < 1 || left > right || right > GridCols())
    return;
  con.top = top;
  con.bottom = bottom;
  con.left = left;
  con.right = right;
  con.row = top;
  con.col = left;
  SyncCursor();
}

void ResetWindow() {
  WholeScreenWindow();
  SyncCursor();
}

void SetWidth(int columns) {
  if (columns == 40)
    SetVideoMode(kMode40x25Text);
  else if (columns == 80)
    SetVideoMode(kMode80x25Text);
}

std::string LineInput(std::string_view prompt) {
  constexpr size_t kMaxLine = 255;
  Print(prompt);
  std::string line;
  for (;;) {
    std::string key = KeyWait();
    if (key.size() != 1) continue;  // extended keys do nothing here
    auto c = static_cast<uint8_t>(key[0]);
    if (c == 13) break;
    if (c == 8) {
      if (line.empty()) continue;
      line.pop_back();
      // Stepping back from the left edge goes to the last column of the row above, undoing a wrap.
      // In the window's top left cell the cursor stays.
      if (con.col > con.left) {
        --con.col;
      } else if (con.row > con.top) {
        --con.row;
        con.col = con.right;
      }
      PutCell(con.row, con.col, ' ');
    } else if (c >= 32 && line.size() < kMaxLine) {
      line += char(c);
      PutChar(c);
    }
    SyncCursor();
  }
  NewLine();
  SyncCursor();
  return line;
}

void ListFiles(std::string_view pattern) {
  bool first = true;
  for (const std::string& name : DirList(pattern)) {
    // The zone step comes before each name but the first, so no gap trails the last one. An empty
    // list still gives the line feed.
    if (!first) PrintZone();
    Print(name);
    first = false;
  }
  PrintLine();
}

void GraphicsSetPixel(int x, int y, int colour) { internal::PutGraphicsPixel(GetVga(), x, y, colour); }

void GraphicsFillRect(int x1, int y1, int x2, int y2, int colour) {
  Vga& v = GetVga();
  if (v.mode != kMode640x480x16 && v.mode != kMode320x200x256) return;
  int width = v.mode == kMode320x200x256 ? 320 : 640, height = v.mode == kMode320x200x256 ? 200 : 480;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, width - 1);
  y2 = std::min(y2, height - 1);
  // A rectangle wholly off the screen has its edges crossed by the clipping and ends here.
  if (x1 > x2 || y1 > y2) return;
  for (int y = y1; y <= y2; ++y) {
    if (v.mode == kMode320x200x256) {
      std::fill_n(v.planes[0].begin() + 320 * y + x1, x2 - x1 + 1, uint8_t(colour));
      continue;
    }
    // Whole bytes of 8 pixels at a time, the partial bytes at both ends masked.
    for (int b = x1 / 8; b <= x2 / 8; ++b) {
      // First and last pixel within this byte, bit 7 being the leftmost. For x from 5 to 17 the
      // masks are 0x07, 0xFF and 0xC0.
      int from = std::max(x1, 8 * b) - 8 * b, to = std::min(x2, 8 * b + 7) - 8 * b;
      auto mask = uint8_t((0xFF >> from) & (0xFF << (7 - to)));
      size_t offset = size_t(80 * y + b);
      for (int p = 0; p < 4; ++p) {
        // Bits are cleared as well as set, so the old colour is fully replaced: colour 5 sets
        // planes 0 and 2 and clears 1 and 3.
        if (colour & (1 << p))
          v.planes[p][offset] |= mask;
        else
          v.planes[p][offset] &= uint8_t(~mask);
      }
    }
  }
}

void SetAttributePalette(int index, int dacIndex) {
  if (index < 0 || index > 15 || dacIndex < 0 || dacIndex > 255) return;
  GetVga().attribute[size_t(index)] = uint8_t(dacIndex);
}

}  // namespace machine
