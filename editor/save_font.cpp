// Saving the font that the editing screen shows: every glyph cell is read
// back pixel by pixel (colour 15 = set) and packed into row bytes; the file
// type and bit order follow the target name.
#include <cstdint>
#include <string>

#include "editor/editor.h"
#include "lib/screen.h"
#include "machine/dosfs.h"
#include "machine/video.h"

namespace ed {

namespace {
constexpr int kSetColour = 15;
constexpr int kProgressColour = 14;
constexpr int kMaxCellWidth = 8;  // one byte per glyph row
}  // namespace

bool SaveFontFromScreen(const std::string& fileName, int cellWidth, int height, int width, int spacing) {
  const uint8_t* screen = machine::SegmentA000();
  std::string file;
  // A raw FNT file is the glyph table alone; the test is case-sensitive.
  if (fileName.find(".FNT") == std::string::npos) {
    file += static_cast<char>(height);
    file += static_cast<char>(width);
    file += static_cast<char>(spacing);
  }
  // A GL2 name (last character "2") puts the leftmost pixel into bit 0,
  // every other name into bit 7.
  const bool variable = !fileName.empty() && fileName.back() == '2';
  const int columns = cellWidth < kMaxCellWidth ? cellWidth : kMaxCellWidth;

  for (int code = 0; code < 256; ++code) {
    const int x0 = 9 * (code % 35) + 3, y0 = 21 * (code / 35) + 3;
    for (int r = 0; r < height; ++r) {
      uint8_t row = 0;
      const int offset = 320 * (y0 + r) + x0;
      for (int i = 0; i < columns; ++i) {
        if (offset + i < 65536 && screen[offset + i] == kSetColour) row |= variable ? (1u << i) : (0x80u >> i);
      }
      file += static_cast<char>(row);
    }
    // The yellow mark shows how far the font has been read.
    FillBox(x0, y0, x0 + 7, y0 + height - 1, kProgressColour);
  }
  // Written whole through a temporary file, so a failed write keeps the old file.
  return machine::WriteFileBytes(fileName, file);
}

}  // namespace ed
