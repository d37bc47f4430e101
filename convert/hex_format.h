#pragma once
// GNU Unifont's .hex: one line a glyph, "CODEPOINT:BITMAP" in hexadecimal,
// 16 rows of 8, 16, 24 or 32 pixels (bit 7 of the first byte the leftmost),
// the baseline above the last two rows.
#include <string>

#include "convert/font_model.h"

namespace convert {

// `whole`: with the pictures of control characters, which a kit font leaves out.
SourceFont ReadHex(const std::string& text, const std::string& name, bool whole = false);
// Glyphs of 16 rows only (ConvertError else), each 8 pixels wide, by code point.
std::string WriteHex(const GlyphSet& set);
// A whole font of 16 rows: each glyph as wide as its advance or its ink (8,
// 16, 24 or 32), one line for its code point (with `everyCodePoint`, for
// each); a font by position by its codes' characters.
std::string WriteHex(const SourceFont& font, bool everyCodePoint);

}  // namespace convert
