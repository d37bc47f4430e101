// The text screen as plain UTF-8 lines.
#include "hosts/terminal_text.h"

#include "base/cp437.h"

namespace machine {

std::vector<std::string> TextScreenLines(const Vga& vga) {
  std::vector<std::string> lines;
  if (!IsTextMode(vga.mode)) return lines;
  for (int row = 0; row < vga.textRows; ++row) {
    std::string codes;
    for (int col = 0; col < vga.textCols; ++col) {
      size_t i = size_t(row) * vga.textCols + col;
      // A cell array shorter than the screen reads as blanks.
      codes += i < vga.cells.size() ? char(vga.cells[i].ch) : ' ';
    }
    while (!codes.empty() && (codes.back() == ' ' || codes.back() == '\0')) codes.pop_back();
    // Trimming comes first, while one byte is still one cell. Blanks between characters stay, so
    // columns keep their places.
    lines.push_back(Utf8(codes));
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // Empty rows above the last text remain as empty strings, which keeps the vertical layout.
  return lines;
}

void WriteTextScreen(const Vga& vga, std::FILE* out) {
  for (const std::string& line : TextScreenLines(vga)) {
    std::fputs(line.c_str(), out);
    std::fputc('\n', out);
  }
  std::fflush(out);
}

}  // namespace machine
