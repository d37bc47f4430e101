#pragma once
// GNU Unifont's .hex: one line a glyph, "CODEPOINT:BITMAP" in hexadecimal,
// 16 rows of 8, 16, 24 or 32 pixels (bit 7 of the first byte the leftmost),
// the baseline above the last two rows.
#include <string>

#include "convert/font_model.h"

namespace convert {

SourceFont ReadHex(const std::string& text, const std::string& name);
// Glyphs of 16 rows only (ConvertError else), each 8 pixels wide, by code point.
std::string WriteHex(const GlyphSet& set);

}  // namespace convert
