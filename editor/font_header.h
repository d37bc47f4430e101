#pragma once
// The three header values that the font list shows for a font file.
#include <array>
#include <string>

namespace ed {

// Height, width (or space width) and spacing of the file `name`, as the file
// gives them: a raw FNT name stands for a glyph table alone (length / 256,
// 8, 1); any other file gives its first three bytes, and the bytes that a
// shorter (or unreadable) file lacks count as 0.
std::array<int, 3> ReadFontHeader(const std::string& name);

}  // namespace ed
