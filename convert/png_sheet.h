#pragma once
// A font as a picture: a PNG of the 256 glyphs in a grid of 16 x 16 cells,
// code 0 top left, row by row; black ink on white paper, the cells framed by
// grey lines one pixel wide. A tEXt chunk "Glyphra" keeps the cell size and
// the kit's header values; a sheet without it (drawn or edited elsewhere) is
// read by its grid, found from the picture's size, with or without lines.
#include <string>

#include "convert/font_model.h"

namespace convert {

std::string WritePngSheet(const GlyphSet& set);
// A whole font of at most 256 glyphs and cells of any size: a font by
// position in its codes' cells, one by code point in its order.
std::string WritePngSheet(const SourceFont& font);
SourceFont ReadPngSheet(const std::string& bytes, const std::string& name);

}  // namespace convert
