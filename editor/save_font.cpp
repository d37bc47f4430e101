// Saving the font that the editing screen shows: every glyph cell is read
// back pixel by pixel (colour 15 = set) and packed into row bytes; the file
// type and bit order follow the target name.
#include <cstdint>
#include <string>

#include "editor/editing_screen.h"
#include "editor/editor.h"
#include "lib/screen.h"
#include "machine/dosfs.h"
#include "machine/video.h"

namespace ed {

namespace {
constexpr int kProgressColour = 14;
constexpr int kMaxCellWidth = 8;  // one byte per glyph row
}  // namespace

bool SaveFontFromScreen(const std::string& fileName, int cellWidth, int height, int width, int spacing) {
  const uint8_t* segment = machine::SegmentA000();
  std::string glyphs;
  const bool variable = IsVariableFontName(fileName);
  const screen::BitOrder order = variable ? screen::BitOrder::LeftmostLow : screen::BitOrder::LeftmostHigh;
  const int columns = cellWidth < kMaxCellWidth ? cellWidth : kMaxCellWidth;

  for (int code = 0; code < 256; ++code) {
    const int x0 = screen::CellX(code), y0 = screen::CellY(code);
    for (int r = 0; r < height; ++r) glyphs += static_cast<char>(screen::PackRow(segment, 320 * (y0 + r) + x0, columns, order));
    // The yellow mark shows how far the font has been read.
    FillBox(x0, y0, x0 + 7, y0 + height - 1, kProgressColour);
  }
  std::string file;
  // A raw FNT file is the glyph table alone.
  if (!IsRawFontName(fileName)) {
    file += static_cast<char>(height);
    file += static_cast<char>(variable ? width : FixedGlyphWidth(width, glyphs));
    file += static_cast<char>(spacing);
  }
  file += glyphs;
  // Written whole through a temporary file, so a failed write keeps the old file.
  return machine::WriteFileBytes(fileName, file);
}

}  // namespace ed
