#pragma once
// Characters that a console shows with the glyph of a code page 437 code
// although they are other characters: the dashes with the hyphen, the
// typographic quotes with the straight ones, β with ß, the ohm sign with Ω.
// Written into the Unicode tables of PSF fonts and the character maps of
// OpenType fonts, so that text from elsewhere finds a glyph; read, a font
// that lacks a code's own character gives it the glyph of one of these.
#include <vector>

namespace convert {

// The code points shown with kit code `code` besides its own (none for most).
const std::vector<char32_t>& ConsoleEquivalents(int code);

// The kit code that `codePoint` is an equivalent of, or -1.
int CodeOfEquivalent(char32_t codePoint);

}  // namespace convert
