#pragma once
// The damaged and odd font files that every reader of font files is tried
// with (docs/robustness.md lists what each program makes of them).
#include <cstdint>
#include <string>
#include <vector>

namespace badfonts {

struct BadFont {
  const char* label;  // as docs/robustness.md names the case
  std::string bytes;
};

// Glyph rows that set pixels in every column: no renderer draws nothing by chance.
inline std::string Rows(size_t count) {
  std::string rows(count, '\0');
  for (size_t i = 0; i < count; ++i) rows[i] = static_cast<char>(0x81 | ((i * 37 + 11) & 0xFF));
  return rows;
}

inline std::string Header(int height, int width, int spacing) {
  return {static_cast<char>(height), static_cast<char>(width), static_cast<char>(spacing)};
}

inline const std::vector<BadFont>& Files() {
  static const std::vector<BadFont> files = {
      {"empty", ""},
      {"1 byte", std::string(1, '\x10')},
      {"770 bytes", Header(3, 8, 1) + Rows(767)},
      {"771 bytes", Header(3, 8, 1) + Rows(768)},
      {"8174 bytes", Header(31, 8, 1) + Rows(8171)},
      {"100 000 bytes", Header(16, 8, 1) + Rows(99997)},
      {"height 0", Header(0, 8, 1) + Rows(4096)},
      {"height 255", Header(255, 8, 1) + Rows(4096)},
      {"width 0", Header(8, 0, 1) + Rows(2048)},
      {"width 200", Header(8, 200, 1) + Rows(2048)},
  };
  return files;
}

}  // namespace badfonts
