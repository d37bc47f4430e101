#pragma once
// OpenType bitmap fonts (.otb): an OpenType font without outlines whose
// strikes of glyphs lie in the EBDT and EBLC tables, as GTK and Pango
// applications use bitmap fonts today. Glyph 0 is .notdef, glyph 1 + code
// the kit's code; the character map gives each its code page 437 character
// and those a console shows with it; the kit's header values travel in a
// name entry, so the font reads back as it was.
#include <string>
#include <vector>

#include "convert/font_model.h"

namespace convert {

// `family` names the font in its name table; `scales` are the strikes (1
// the native size, 2 every pixel as 2 x 2, ...).
std::string WriteOtb(const GlyphSet& set, const std::string& family, const std::vector<int>& scales = {1});
// A whole font: glyph 1 + g its glyph g, the character map its code points.
std::string WriteOtb(const SourceFont& font, const std::string& family, const std::vector<int>& scales = {1});

}  // namespace convert
