#pragma once
// Glyph Bitmap Distribution Format (BDF 2.1), the text format of X11 bitmap
// fonts. A font is read by code page 437 code (ENCODING = the code) unless its
// CHARSET_REGISTRY is ISO10646 (or ISO8859-1): then ENCODING is a code point
// and glyphs are found through the code page 437 table. The kit's header
// values travel in the properties GLYPHRA_SPACING, GLYPHRA_WIDTH (fixed
// width) and GLYPHRA_SPACE_WIDTH (variable width).
#include <string>

#include "convert/font_model.h"

namespace convert {

enum class BdfEncoding { Unicode, Cp437 };

SourceFont ReadBdf(const std::string& text, const std::string& name);

// `family` names the font in its XLFD name (letters and digits are kept).
std::string WriteBdf(const GlyphSet& set, const std::string& family, BdfEncoding encoding);

}  // namespace convert
