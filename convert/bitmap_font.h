#pragma once
// A font as X11 describes it (BDF, PCF) and FreeType gives it: glyphs of their
// own sizes placed around a baseline, with the font's properties. CellFont
// puts them into one common cell, as the kit holds glyphs.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "convert/font_model.h"

namespace convert {

inline constexpr int kMaxBitmapSide = 256;

struct PlacedGlyph {
  long encoding = -1;               // ENCODING: a code point or a code of the font's character set
  std::vector<long> moreEncodings;  // other characters with the same glyph
  int width = 0, height = 0;
  int xOffset = 0, yOffset = 0;  // the box's lower left corner from the pen position on the baseline
  std::optional<int> advance;
  std::vector<uint8_t> pixels;  // width x height, row by row from the top, 1 = ink
};

struct BitmapFont {
  std::map<std::string, std::string> properties;  // CHARSET_REGISTRY, FONT_ASCENT, SPACING, GLYPHRA_*, ...
  struct Box {
    int width = 0, height = 0, xOffset = 0, yOffset = 0;
  };
  std::optional<Box> fontBox;
  // The glyphs' boxes belong to the cell even where they are blank (the
  // strikes of OpenType bitmap fonts, .hex): a blank column all glyphs share
  // stays in the cell.
  bool boxesInCell = false;
  std::vector<PlacedGlyph> glyphs;
};

// The glyphs in one cell that holds the font box, FONT_ASCENT and FONT_DESCENT
// and every glyph's ink (and box, where boxesInCell), its baseline kept; codes mapped through the font's
// character set (ConvertError for one that cannot be mapped); the kit's header
// values from the GLYPHRA_ properties or the advances.
SourceFont CellFont(const BitmapFont& font, const std::string& name);

// Unifont (as .hex and as OpenType) draws the control characters as wide boxes
// with their number: pictures of them, no glyphs for the kit's codes 0 to 31
// and 127, whose glyphs the kit writes 8 pixels wide.
inline bool IsControlPicture(long codePoint, int width) {
  const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
  return control && width > 8;
}

}  // namespace convert
