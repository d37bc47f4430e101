// X11 character sets to Unicode through iconv.
#include "convert/charset.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "convert/font_model.h"
#include "base/cp437.h"
#include "base/outside_text.h"

namespace convert {
namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The 256 single bytes of iconv's charset `iconvName` as code points; none when
// iconv does not know the name or the set is not one of single bytes.
std::optional<std::array<char32_t, 256>> SingleByteTable(const std::string& iconvName) {
  iconv_t cd = iconv_open("UTF-32LE", iconvName.c_str());
  if (cd == iconv_t(-1)) return std::nullopt;
  std::array<char32_t, 256> table;
  int mapped = 0;
  for (int byte = 0; byte < 256; ++byte) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    char in = char(byte);
    unsigned char out[8];
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    table[byte] = kNoCodePoint;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1) && inLeft == 0 && outLeft == 4) {
      table[byte] = char32_t(out[0] | out[1] << 8 | out[2] << 16 | uint32_t(out[3]) << 24);
      ++mapped;
    }
  }
  iconv_close(cd);
  // A set of several bytes a character maps (almost) no single byte above ASCII.
  if (mapped < 160) return std::nullopt;
  return table;
}

// ISO646.1991-IRV is ASCII: the printable characters, nothing above.
std::array<char32_t, 256> AsciiTable() {
  std::array<char32_t, 256> table;
  for (int byte = 0; byte < 256; ++byte) table[byte] = byte < 0x80 ? char32_t(byte) : kNoCodePoint;
  return table;
}

// What a font holds where its set has control characters: X11's ISO8859 and
// KOI8 fonts the VT100 line-drawing characters at 1..31 (xterm draws its line
// graphics from them), fonts in an IBM code page the PC's symbols (☺, ♥, ⌂,
// ...); the other control characters (all of them in ASCII fonts, whose
// glyphs there are the font maker's own) stand for no character.
enum class ControlGlyphs { None,
                           LineDrawing,
                           PcSymbols };

void PlaceControlGlyphs(std::array<char32_t, 256>& table, std::bitset<256>& standIns, ControlGlyphs kind) {
  static constexpr char32_t kLineDrawing[31] = {
      U'◆', U'▒', U'␉', U'␌', U'␍', U'␊', U'°', U'±',
      U'␤', U'␋', U'┘', U'┐', U'┌', U'└', U'┼', U'⎺',
      U'⎻', U'─', U'⎼', U'⎽', U'├', U'┤', U'┴', U'┬',
      U'│', U'≤', U'≥', U'π', U'≠', U'£', U'·'};
  for (char32_t& cp : table) {
    const size_t byte = size_t(&cp - table.data());
    const bool control = (cp > 0 && cp < 0x20) || (cp >= 0x7F && cp < 0xA0);
    if (!control) continue;
    if (kind == ControlGlyphs::PcSymbols && (byte < 0x20 || byte == 0x7F)) {
      cp = machine::Cp437ToUnicode(uint8_t(byte));
    } else if (kind == ControlGlyphs::LineDrawing && byte < 0x20) {
      cp = kLineDrawing[byte - 1];
      standIns[byte] = std::find(table.begin() + 0x20, table.end(), cp) != table.end();
    } else {
      cp = kNoCodePoint;
    }
  }
}

}  // namespace

Charset FindCharset(const std::string& registryText, const std::string& encodingText, const std::string& name) {
  const std::string registry = Upper(registryText), encoding = Upper(encodingText);
  Charset charset;
  if (registry.empty() || (registry == "IBM" && encoding == "CP437")) return charset;
  if (registry == "ISO10646") {
    charset.kind = Charset::Kind::Unicode;
    return charset;
  }
  // X11 writes ISO8859-15 or KOI8-R; iconv knows them as ISO-8859-15 and KOI8-R.
  std::vector<std::string> names = {registry + "-" + encoding, registry + encoding};
  if (registry == "IBM" || registry == "MICROSOFT") names.push_back(encoding);
  if (registry == "ISO8859") names.push_back("ISO-8859-" + encoding);
  std::optional<std::array<char32_t, 256>> table;
  ControlGlyphs controls = ControlGlyphs::None;
  if (registry == "ISO646.1991" && encoding == "IRV") {
    table = AsciiTable();
  } else {
    for (size_t i = 0; i < names.size() && !table; ++i) table = SingleByteTable(names[i]);
    if (registry == "IBM") controls = ControlGlyphs::PcSymbols;
    if (registry == "ISO8859" || registry == "KOI8") controls = ControlGlyphs::LineDrawing;
  }
  if (table) {
    PlaceControlGlyphs(*table, charset.standIns, controls);
    charset.kind = Charset::Kind::EightBit;
    charset.codePoints = *table;
    return charset;
  }
  throw ConvertError("Der Zeichensatz " + outside::Shown(registryText) + "-" + outside::Shown(encodingText) + " der Schrift " + name +
                     " lässt sich nicht nach Unicode abbilden.");
}

}  // namespace convert
