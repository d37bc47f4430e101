#pragma once
// The character set an X11 font names in CHARSET_REGISTRY and CHARSET_ENCODING,
// as the code points its ENCODING values stand for.
#include <array>
#include <bitset>
#include <string>

namespace convert {

struct Charset {
  enum class Kind {
    Position,  // no registry, or the kit's own code page 437: ENCODING is the kit's code
    Unicode,   // ISO10646: ENCODING is a code point
    EightBit,  // a single-byte set: ENCODING 0..255 through `codePoints`
  } kind = Kind::Position;
  std::array<char32_t, 256> codePoints{};  // kNoCodePoint where the set has no character
  // Codes whose glyph stands in for a character the set has at a code of its
  // own (the VT100 line-drawing glyphs ° ± · at 7, 8 and 31 of ISO8859 fonts).
  std::bitset<256> standIns;
};

inline constexpr char32_t kNoCodePoint = 0xFFFFFFFF;

// Single-byte sets are mapped through the C library's iconv (ISO8859-*, KOI8-R,
// CP437, CP850, CP1252 and more). Throws ConvertError naming a set it cannot map.
Charset FindCharset(const std::string& registry, const std::string& encoding, const std::string& name);

}  // namespace convert
