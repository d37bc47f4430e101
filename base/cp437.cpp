// Code page 437 <-> Unicode, and UTF-8 <-> CP437 strings.
#include "base/cp437.h"

#include <array>
#include <unordered_map>

namespace machine {
namespace {

// One table indexed by the CP437 byte serves both directions: Cp437ToUnicode reads it directly,
// and UnicodeToCp437 searches the reverse map that FromUnicode builds from it. Cp437 takes its
// input apart with DecodeUtf8 and looks up each code point, while Utf8 looks up each byte and
// encodes it with AppendUtf8. The two string functions are not exact inverses: Cp437 keeps a
// newline as byte 10, but Utf8 turns byte 10 into ◙.
constexpr std::array<char32_t, 256> kToUnicode = {
    // 0..31: 0 is shown as a blank, 1..31 as the symbols the character generator draws.
    // clang-format off
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // clang-format on
    // 32..127: ASCII, 127 the house.
    // clang-format off
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // clang-format on
    // 128..255
    // clang-format off
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
    // clang-format on
};

const std::unordered_map<char32_t, uint8_t>& FromUnicode() {
  // Built on the first call and kept, so later lookups only search it.
  static const std::unordered_map<char32_t, uint8_t> table = [] {
    std::unordered_map<char32_t, uint8_t> t;
    // Starts at 1 because code 0 is also shown as a blank; emplace keeps the first entry, and
    // U+0020 must belong to 32.
    for (int code = 1; code < 256; ++code) t.emplace(kToUnicode[code], uint8_t(code));
    // Look-alikes that text from elsewhere uses for the same glyphs.
    t.emplace(U'β', 0xE1);
    t.emplace(U'μ', 0xE6);
    t.emplace(U'\u2126', 0xEA);  // ohm sign
    t.emplace(U'∑', 0xE4);
    t.emplace(U'∈', 0xEE);
    return t;
  }();
  return table;
}

}  // namespace

size_t Utf8SequenceLength(unsigned char lead) {
  // Tested from the highest threshold down: 0xE2 fails the first test, passes the second and gives
  // 3.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Needs i < text.size(), since the lead byte is read unchecked. Every path moves i forward, so a
// caller's loop ends.
long DecodeUtf8(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  // Continuation bytes, 0xC0, 0xC1 and anything above 0xF4 get 0 here and are rejected below.
  int extra = lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2
                                             : lead >= 0xF0 && lead <= 0xF4   ? 3
                                                                              : 0;
  if (extra == 0 || i + extra >= text.size()) {
    ++i;
    return -1;
  }
  // Keeps the lead's payload bits: 5, 4 or 3 for 1, 2 or 3 extra bytes. For C3 A9, 0xC3 gives 3,
  // and (3 << 6) | 0x29 is 0xE9, é.
  long cp = lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return -1;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  static constexpr long kMin[] = {0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms (E0 80 80 would decode to 0), values past the Unicode range and
  // surrogates.
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return -1;
  }
  i += extra + 1;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+2592 becomes E2 96 92: the top 4 bits, then two groups of 6.
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

char32_t Cp437ToUnicode(uint8_t code) { return kToUnicode[code]; }

int UnicodeToCp437(char32_t codePoint) {
  // ASCII, control characters included, is CP437's lower half.
  if (codePoint < 0x80) return int(codePoint);
  const auto& table = FromUnicode();
  auto it = table.find(codePoint);
  return it == table.end() ? -1 : it->second;
}

std::string Cp437(std::string_view utf8) {
  std::string out;
  // Enough for the whole result: each round consumes at least one byte and adds exactly one.
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    long cp = DecodeUtf8(utf8, i);
    int code = cp < 0 ? -1 : UnicodeToCp437(char32_t(cp));
    out += code < 0 ? '?' : char(code);
  }
  return out;
}

std::string Utf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  for (char c : cp437) AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

}  // namespace machine
