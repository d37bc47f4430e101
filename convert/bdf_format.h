#pragma once
// Glyph Bitmap Distribution Format (BDF 2.1), the text format of X11 bitmap
// fonts. ENCODING is read in the character set that CHARSET_REGISTRY and
// CHARSET_ENCODING name (see charset.h): without one, or in the kit's
// IBM-CP437, it is the kit's code; else its character is found through the
// code page 437 table. The kit's header values travel in the properties
// GLYPHRA_SPACING, GLYPHRA_WIDTH (fixed width) and GLYPHRA_SPACE_WIDTH
// (variable width); the baseline in FONT_ASCENT and FONT_DESCENT.
#include <string>

#include "convert/font_model.h"

namespace convert {

enum class BdfEncoding { Unicode,
                         Cp437 };

SourceFont ReadBdf(const std::string& text, const std::string& name);

// `family` names the font in its XLFD name (letters and digits are kept).
std::string WriteBdf(const GlyphSet& set, const std::string& family, BdfEncoding encoding);
// A whole font: one STARTCHAR a glyph (with `everyCodePoint`, one for each
// of its code points), each as wide as the cell (fixed) or its ink
// (variable), at its advance; by code point, or by position for a font
// without code points and with BdfEncoding::Cp437.
std::string WriteBdf(const SourceFont& font, const std::string& family, BdfEncoding encoding, bool everyCodePoint);

}  // namespace convert
