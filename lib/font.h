#pragma once
// Font files (FNT, GL1, GL2) and the font record: one byte string, header
// (height, width or space width, spacing) then 256 glyphs of `height` bytes.
#include <string>

// Completes a name without a dot to ".GL1" (in the caller's variable);
// empty record for a missing or empty file; reading leaves the file alone.
std::string LoadFont(std::string& fileName);
std::string LoadFont(const std::string& fileName);
// Byte at 1-based position n, 0..255; -1 past the end.
int FontByte(const std::string& font, int n);
