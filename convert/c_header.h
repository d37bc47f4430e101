#pragma once
// C headers of a font's bitmaps for microcontroller displays: the plain
// layout (NAME_bitmap[GLYPHS][HEIGHT][BYTES_PER_ROW], the leftmost pixel in
// the highest bit, each glyph after a comment that draws it) and the GFX font
// layout of Arduino display libraries (one packed bitmap, a GFXglyph per
// code, the GFXfont). Both compile as C99 and as C++ without a warning.
#include <string>

#include "convert/font_model.h"

namespace convert {

// `name` becomes a C identifier (letters, digits, _; not starting with a digit).
std::string CIdentifier(const std::string& name);

std::string WriteCHeader(const SourceFont& font, const std::string& name);

// The 256 codes of a kit font; glyphs are cut to their ink as the GFX layout keeps them.
std::string WriteGfx(const SourceFont& font, const std::string& name);

}  // namespace convert
