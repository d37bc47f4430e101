// The glyph editor: one glyph cell of the editing screen magnified on a grid
// of squares, with a 1:1 preview and row markers, painted with the mouse.
// Closing either writes the grid back into the cell or drops it; the rest of
// the screen is restored as it was.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "editor/editing_screen.h"
#include "editor/editor.h"
#include "editor/key_help.h"
#include "editor/recovery.h"
#include "lib/editor/editor_lib.h"
#include "lib/mouse.h"
#include "lib/screen.h"
#include "machine/close_request.h"
#include "machine/input.h"
#include "machine/keys.h"
#include "machine/video.h"

namespace ed {

namespace {

using screen::kClearColour;
using screen::kSetColour;
constexpr int kMarkedColour = 9;
constexpr int kUnmarkedColour = 104;
constexpr int kTextColour = 15;
constexpr int kMarkerRows = 20;
constexpr int kScreenBytes = 64000;
constexpr int kHalfScreen = 32000;

constexpr char kEsc = 27, kEnter = 13;
using namespace machine::scan;

// Square (c, r) of the grid and its pixel in the preview.
int SquareX(int c) { return 106 + 9 * c; }
int SquareY(int r) { return 11 + 9 * r; }

void PaintSquare(int c, int r, int colour) {
  FillBox(SquareX(c), SquareY(r), SquareX(c) + 7, SquareY(r) + 7, colour);
  PutPixel(208 + c, 17 + r, colour);
}

void DrawMarker(int r) {
  int colour = (state.markedRows >> r) & 1 ? kMarkedColour : kUnmarkedColour;
  FillBox(190, SquareY(r), 195, SquareY(r) + 7, colour);
}

// Frame-buffer byte of (x, y), or 0 off the screen.
int ScreenPixel(int x, int y) {
  int offset = 320 * y + x;
  return (x >= 0 && x < 320 && offset >= 0 && offset < kScreenBytes) ? machine::SegmentA000()[offset] : 0;
}

void ShowGlyphKeys() {
  ShowKeyHelp("Tasten des Zeicheneditors", {
                                               {"Linke Taste", "Punkt setzen"},
                                               {"Rechte Taste", "Punkt löschen"},
                                               {"Pfeiltasten", "Zeichen schieben"},
                                               {"Entf", "Zeichen leeren"},
                                               {"Zeilenmarke", "Zeile markieren"},
                                               {"Enter, F2", "Übernehmen"},
                                               {"Klick daneben", "Übernehmen"},
                                               {"Esc, F10", "Verwerfen"},
                                               {"F1", "Diese Hilfe"},
                                           });
}

// The glyph cell at (x0, y0) as row bits, index 1..height: bit c set when
// column c of the row is set.
std::vector<uint8_t> ReadCell(int x0, int y0, int cellWidth, int height) {
  std::vector<uint8_t> rowBits(static_cast<size_t>(std::max(height, 0)) + 1, 0);
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < cellWidth; ++c) {
      if (ScreenPixel(x0 + c, y0 + r) == kSetColour) rowBits[r + 1] |= static_cast<uint8_t>(1u << c);
    }
  }
  return rowBits;
}

// The grid read back into row bits, from each square's top left pixel.
std::vector<uint8_t> ReadGrid(int cellWidth, int height) {
  std::vector<uint8_t> rowBits(static_cast<size_t>(std::max(height, 0)) + 1, 0);
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < cellWidth; ++c) {
      if (ScreenPixel(SquareX(c), SquareY(r)) == kSetColour) rowBits[r + 1] |= static_cast<uint8_t>(1u << c);
    }
  }
  return rowBits;
}

// Moves the glyph in the grid by one pixel (dx, dy: -1, 0 or 1); what is
// pushed past the cell's edge is dropped, what comes in is clear.
void ShiftGrid(int dx, int dy, int cellWidth, int height) {
  const std::vector<uint8_t> rowBits = ReadGrid(cellWidth, height);
  for (int r = 0; r < height; ++r) {
    const int from = r - dy;
    unsigned bits = from >= 0 && from < height ? rowBits[static_cast<size_t>(from) + 1] : 0u;
    if (dx > 0) bits <<= 1;
    if (dx < 0) bits >>= 1;
    for (int c = 0; c < cellWidth; ++c) PaintSquare(c, r, (bits >> c) & 1 ? kSetColour : kClearColour);
  }
}

void WriteCell(int x0, int y0, int cellWidth, int height, const std::vector<uint8_t>& rowBits) {
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < cellWidth; ++c) PutPixel(x0 + c, y0 + r, (rowBits[r + 1] >> c) & 1 ? kSetColour : kClearColour);
  }
}

void DrawGlyphWindow(int code, int cellWidth, int height, const std::vector<uint8_t>& rowBits) {
  VMenuWindow(98, 4, 229, 196, 2);
  VMenuTief(202, 11, 221, height + 22, 1);
  VMenuTief(202, 170, 221, 189, 1);
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < cellWidth; ++c) PaintSquare(c, r, (rowBits[r + 1] >> c) & 1 ? kSetColour : kClearColour);
    if (r < kMarkerRows) DrawMarker(r);
  }
  PrintAt(19, 26, "ASC", kTextColour);
  PrintAt(20, 26, std::to_string(code), kTextColour);
  if (code != 7) PrintAt(23, 27, std::string(1, static_cast<char>(code)), kTextColour);
}

void ClearGrid(int cellWidth, int height) {
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < cellWidth; ++c) FillBox(SquareX(c), SquareY(r), SquareX(c) + 7, SquareY(r) + 7, kClearColour);
  }
  FillBox(208, 17, 215, height + 16, kClearColour);
}

// What a key does in the glyph editor.
enum class KeyOutcome { Stay,
                        Drop,
                        Keep };

KeyOutcome HandleGlyphKey(const std::string& key, int cellWidth, int height) {
  if (key == std::string(1, kEsc) || machine::IsExtendedKey(key, kF10)) return KeyOutcome::Drop;
  if (key == std::string(1, kEnter) || machine::IsExtendedKey(key, kF2)) return KeyOutcome::Keep;
  if (machine::IsExtendedKey(key, kDel)) {
    ClearGrid(cellWidth, height);
  } else if (machine::IsExtendedKey(key, kUp)) {
    ShiftGrid(0, -1, cellWidth, height);
  } else if (machine::IsExtendedKey(key, kDown)) {
    ShiftGrid(0, 1, cellWidth, height);
  } else if (machine::IsExtendedKey(key, kLeft)) {
    ShiftGrid(-1, 0, cellWidth, height);
  } else if (machine::IsExtendedKey(key, kRight)) {
    ShiftGrid(1, 0, cellWidth, height);
  } else if (machine::IsExtendedKey(key, kF1)) {
    ShowGlyphKeys();
  }
  return KeyOutcome::Stay;
}

// A square of the grid.
struct Square {
  int c, r;
};

// Paints the squares of the line from `from` to `to` (both included), so
// that a pointer that moved several squares between two polls leaves no gap.
void PaintLine(Square from, Square to, int colour) {
  const int dc = std::abs(to.c - from.c), dr = -std::abs(to.r - from.r);
  const int stepC = from.c < to.c ? 1 : -1, stepR = from.r < to.r ? 1 : -1;
  int error = dc + dr;
  for (Square s = from;;) {
    PaintSquare(s.c, s.r, colour);
    if (s.c == to.c && s.r == to.r) return;
    const int twice = 2 * error;
    if (twice >= dr) {
      error += dr;
      s.c += stepC;
    }
    if (twice <= dc) {
      error += dc;
      s.r += stepR;
    }
  }
}

// One poll of the event loop: a key, or the buttons held and where.
struct GlyphInput {
  std::string key;
  int buttons = 0;
  bool released = false;  // a poll saw no button held: any press before has ended
};

GlyphInput PollGlyphInput() {
  MouseShow();
  GlyphInput in;
  for (;;) {
    in.key = machine::KeyPoll();
    in.buttons = MouseStatus();
    if (!in.key.empty() || in.buttons != 0 || machine::CloseRequested()) break;
    in.released = true;
    recovery::Tick();  // only with no button held: a drag is not done before
  }
  MouseHide();
  return in;
}

}  // namespace

void EditGlyph(int& code, int cellWidth, int height) {
  uint8_t* segment = machine::SegmentA000();
  const std::string savedTop(reinterpret_cast<const char*>(segment), kHalfScreen);
  const std::string savedBottom(reinterpret_cast<const char*>(segment) + kHalfScreen, kHalfScreen);
  const int x0 = screen::CellX(code), y0 = screen::CellY(code);

  std::vector<uint8_t> rowBits = ReadCell(x0, y0, cellWidth, height);
  // The recovery copy takes the cells from the saved screen, this glyph from the grid.
  const recovery::OpenGlyph open{code, &savedTop, &savedBottom, ReadGrid};
  const recovery::OpenGlyphGuard openGuard(open);
  DrawGlyphWindow(code, cellWidth, height, rowBits);
  MouseWaitRelease();  // the click that opened the editor paints nothing

  bool keep = false;
  // The square painted at the last poll of the press still held, if any.
  std::optional<Square> dragFrom;
  for (;;) {
    const GlyphInput in = PollGlyphInput();
    if (in.released) dragFrom.reset();

    // A close request leaves as a click outside does; the editing screen answers it.
    if (machine::CloseRequested()) {
      keep = true;
      break;
    }

    if (!in.key.empty()) {
      dragFrom.reset();
      const KeyOutcome outcome = HandleGlyphKey(in.key, cellWidth, height);
      if (outcome == KeyOutcome::Stay) continue;
      keep = outcome == KeyOutcome::Keep;
      break;
    }

    const int x = mouseX, y = mouseY;
    if (x >= 189 && x <= 196) {
      dragFrom.reset();
      int r = std::clamp((y - 11) / 9, 0, kMarkerRows - 1);
      state.markedRows ^= 1u << r;
      DrawMarker(r);
      MouseWaitRelease();  // one click flips the row once
    } else if (x >= 103 && x <= 179) {
      const Square at{std::clamp((x - 106) / 9, 0, std::max(cellWidth - 1, 0)),
                      std::clamp((y - 11) / 9, 0, std::max(height - 1, 0))};
      PaintLine(dragFrom.value_or(at), at, in.buttons == 1 ? kSetColour : kClearColour);
      dragFrom = at;
    } else if (x < 85 || x > 229) {
      keep = true;
      break;
    } else {
      dragFrom.reset();
    }
  }

  if (keep) rowBits = ReadGrid(cellWidth, height);
  std::copy(savedTop.begin(), savedTop.end(), segment);
  std::copy(savedBottom.begin(), savedBottom.end(), segment + kHalfScreen);
  if (keep) WriteCell(x0, y0, cellWidth, height, rowBits);
}

}  // namespace ed
