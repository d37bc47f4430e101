#pragma once
// OpenType bitmap fonts (.otb): an OpenType font without outlines whose one
// strike of glyphs lies in the EBDT and EBLC tables, as GTK and Pango
// applications use bitmap fonts today. Glyph 0 is .notdef, glyph 1 + code
// the kit's code; the character map gives each its code page 437 character
// and those a console shows with it.
#include <string>

#include "convert/font_model.h"

namespace convert {

// `family` names the font in its name table.
std::string WriteOtb(const GlyphSet& set, const std::string& family);

}  // namespace convert
