#pragma once
// PC Screen Fonts of the Linux console: version 1 (magic 36 04, 8 pixels wide,
// 256 or 512 glyphs) and version 2 (magic 72 b5 4a 86, any size), each with an
// optional Unicode table. A kit font is written with a table that maps its
// 256 glyphs to the characters of its code page and those a console shows
// with them (code_page.h); a whole font with its own table, or none.
#include <string>

#include "convert/font_model.h"

namespace convert {

bool IsPsf(const std::string& bytes);
SourceFont ReadPsf(const std::string& bytes, const std::string& name);

std::string WritePsf1(const GlyphSet& set);
std::string WritePsf2(const GlyphSet& set);
// A whole font: its glyphs in their order, its code points as the table (a
// font by position gets none). PSF 1 refuses more than 512 glyphs and cells
// wider than 8 pixels.
std::string WritePsf1(const SourceFont& font);
std::string WritePsf2(const SourceFont& font);

}  // namespace convert
