#pragma once
// Code page 437 <-> Unicode. The PC works in CP437 bytes; the host speaks UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

namespace machine {

// Unicode code point shown for a CP437 byte. Codes 1..31 and 127 map to their
// graphic symbols (as the character generator draws them); 0 maps to U+0020.
char32_t Cp437ToUnicode(uint8_t code);

// CP437 byte for a code point, or -1 when CP437 has none.
int UnicodeToCp437(char32_t codePoint);

// UTF-8 text to CP437 bytes; characters with no CP437 form become '?'.
// Program texts are written as Cp437("Gewählte Datei: ").
std::string Cp437(std::string_view utf8);

// CP437 bytes to UTF-8 text.
std::string Utf8(std::string_view cp437);

// One UTF-8 sequence at text[i], i moved past it; -1 for a malformed one
// (i then moves past one byte).
long DecodeUtf8(std::string_view text, size_t& i);
// The length of the UTF-8 sequence that `lead` starts, by the lead byte
// alone: 1 for ASCII and for a byte that starts none.
size_t Utf8SequenceLength(unsigned char lead);
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace machine
