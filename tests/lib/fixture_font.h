#pragma once
// A small fixed-width font for widget and chooser tests: header (8, 5, 1),
// every printable glyph a 5x8 box outline (so a text's top left pixel is its
// drawing position), the space blank, arrows at codes 24 and 25.
#include <string>

inline std::string FixtureFont() {
  std::string font = {8, 5, 1};
  const unsigned char box[8] = {0xF8, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0xF8};
  const unsigned char up[8] = {0x20, 0x70, 0xA8, 0x20, 0x20, 0x20, 0x20, 0x00};
  const unsigned char down[8] = {0x00, 0x20, 0x20, 0x20, 0x20, 0xA8, 0x70, 0x20};
  for (int code = 0; code < 256; ++code) {
    const unsigned char* glyph = box;
    if (code == 24) glyph = up;
    if (code == 25) glyph = down;
    for (int row = 0; row < 8; ++row) {
      font += static_cast<char>(code == 0 || code == ' ' ? 0 : glyph[row]);
    }
  }
  return font;
}
