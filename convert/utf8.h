#pragma once
// UTF-8 of single code points, for the Unicode tables of PSF2 files.
#include <string>

namespace convert {

// The code point at text[at], moving `at` past it; -1 for a malformed sequence.
long DecodeUtf8(const std::string& text, size_t& at);
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace convert
