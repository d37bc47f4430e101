#pragma once
// The kit's own font files: FNT (256 glyphs, 8 wide, no header), GL1 (header
// height, width, spacing; bit 7 leftmost) and GL2 (header height, space width,
// spacing; bit 0 leftmost, each glyph as wide as its ink).
#include <string>

#include "convert/font_model.h"

namespace convert {

SourceFont ReadFnt(const std::string& bytes, const std::string& name);
SourceFont ReadGl1(const std::string& bytes, const std::string& name);
SourceFont ReadGl2(const std::string& bytes, const std::string& name);

std::string WriteFnt(const GlyphSet& set);
// A variable set becomes as wide as its widest glyph.
std::string WriteGl1(const GlyphSet& set);
std::string WriteGl2(const GlyphSet& set);

}  // namespace convert
