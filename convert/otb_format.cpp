// The tables of a bitmap-only OpenType font, big-endian, each padded to four bytes.
#include "convert/otb_format.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "convert/code_page.h"

namespace convert {
namespace {

constexpr int kGlyphCount = kGlyphs + 1;  // .notdef and the 256 codes
constexpr int kUnitsPerPixel = 128;       // design units per pixel of the strike

class Bytes {
 public:
  void U8(int v) { data_ += char(v & 0xff); }
  void U16(int v) {
    U8(v >> 8);
    U8(v);
  }
  void U32(uint32_t v) {
    U16(int(v >> 16));
    U16(int(v & 0xffff));
  }
  void Zeros(size_t n) { data_.append(n, '\0'); }
  void Append(const std::string& bytes) { data_ += bytes; }
  void PutU32At(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) data_[at + i] = char((v >> (24 - 8 * i)) & 0xff);
  }
  size_t Size() const { return data_.size(); }
  const std::string& Data() const { return data_; }

 private:
  std::string data_;
};

// The search range, entry selector and range shift of `count` entries of
// `size` bytes, by which readers search a table in halves.
void SearchFields(Bytes& out, int count, int size) {
  int range = size, selector = 0;
  while (range * 2 <= count * size) {
    range *= 2;
    ++selector;
  }
  out.U16(range);
  out.U16(selector);
  out.U16(count * size - range);
}

uint32_t Checksum(const std::string& table) {
  uint32_t sum = 0;
  for (size_t i = 0; i < table.size(); i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k) word = (word << 8) | (i + k < table.size() ? static_cast<unsigned char>(table[i + k]) : 0);
    sum += word;
  }
  return sum;
}

std::string Utf16(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out += '\0';
    out += c;
  }
  return out;
}

// The strike's numbers: per glyph its box width and advance, the baseline.
struct Strike {
  int height = 0, ascent = 0;
  std::vector<int> widths, advances;  // by glyph index
};

Strike Measure(const GlyphSet& set) {
  Strike strike;
  strike.height = set.height;
  strike.ascent = Ascent(set);
  strike.widths.push_back(set.width);
  strike.advances.push_back(set.width);
  for (int code = 0; code < kGlyphs; ++code) {
    const int ink = InkWidth(set, code);
    if (!set.variable) {
      strike.widths.push_back(set.width);
      strike.advances.push_back(set.width + set.spacing);  // the kit's renderer moves on by width and spacing
    } else {
      strike.widths.push_back(std::max(1, ink));
      strike.advances.push_back(ink > 0 ? ink + set.spacing : std::max(0, set.spaceWidth - set.spacing));
    }
  }
  return strike;
}

std::string Ebdt(const GlyphSet& set, const Strike& strike, std::vector<uint32_t>& offsets) {
  Bytes out;
  out.U16(2);
  out.U16(0);
  for (int g = 0; g < kGlyphCount; ++g) {
    offsets.push_back(uint32_t(out.Size() - 4));
    // Format 1: small metrics, then rows of whole bytes.
    out.U8(strike.height);
    out.U8(strike.widths[g]);
    out.U8(0);  // bearing x
    out.U8(strike.ascent);
    out.U8(strike.advances[g]);
    for (int r = 0; r < set.height; ++r) out.U8(g == 0 ? 0 : set.Row(g - 1, r));
  }
  offsets.push_back(uint32_t(out.Size() - 4));
  return out.Data();
}

void LineMetrics(Bytes& out, const Strike& strike) {
  out.U8(strike.ascent);
  out.U8(strike.ascent - strike.height);  // descender, negative
  out.U8(*std::max_element(strike.widths.begin(), strike.widths.end()));
  out.U8(1);  // caret slope: upright
  out.U8(0);
  out.U8(0);
  out.U8(0);  // min origin side bearing
  out.U8(0);  // min advance side bearing
  out.U8(strike.ascent);
  out.U8(strike.ascent - strike.height);
  out.U16(0);  // padding
}

std::string Eblc(const Strike& strike, const std::vector<uint32_t>& offsets) {
  Bytes out;
  out.U16(2);
  out.U16(0);
  out.U32(1);  // one strike
  const uint32_t arrayOffset = 8 + 48;
  const uint32_t subtableSize = 8 + 4 * uint32_t(offsets.size());
  out.U32(arrayOffset);
  out.U32(8 + subtableSize);  // the array of one entry and its subtable
  out.U32(1);
  out.U32(0);  // colour reference
  LineMetrics(out, strike);
  LineMetrics(out, strike);
  out.U16(0);
  out.U16(kGlyphCount - 1);
  out.U8(strike.height);  // pixels per em
  out.U8(strike.height);
  out.U8(1);  // bit depth
  out.U8(1);  // horizontal metrics
  // The index subtable array: one range of all glyphs.
  out.U16(0);
  out.U16(kGlyphCount - 1);
  out.U32(8);
  // Index format 1 (four-byte offsets), image format 1, the data from EBDT's start after its header.
  out.U16(1);
  out.U16(1);
  out.U32(4);
  for (uint32_t offset : offsets) out.U32(offset);
  return out.Data();
}

std::string Head(const Strike& strike, int unitsPerEm, int widest) {
  Bytes out;
  out.U32(0x00010000);
  out.U32(0x00010000);  // font revision 1.0
  out.U32(0);           // checksum adjustment, set when the font is complete
  out.U32(0x5F0F3CF5);
  out.U16(0x000B);  // baseline at y 0, integer ppem, left side bearing at x 0
  out.U16(unitsPerEm);
  out.Zeros(16);  // created, modified
  out.U16(0);
  out.U16((strike.ascent - strike.height) * kUnitsPerPixel);
  out.U16(widest * kUnitsPerPixel);
  out.U16(strike.ascent * kUnitsPerPixel);
  out.U16(0);              // mac style
  out.U16(strike.height);  // smallest readable size
  out.U16(2);
  out.U16(0);
  out.U16(0);
  return out.Data();
}

std::string Hhea(const Strike& strike, int widest) {
  Bytes out;
  out.U32(0x00010000);
  out.U16(strike.ascent * kUnitsPerPixel);
  out.U16((strike.ascent - strike.height) * kUnitsPerPixel);
  out.U16(0);  // line gap
  out.U16(*std::max_element(strike.advances.begin(), strike.advances.end()) * kUnitsPerPixel);
  out.U16(0);
  out.U16(0);
  out.U16(widest * kUnitsPerPixel);
  out.U16(1);
  out.U16(0);
  out.U16(0);
  out.Zeros(8);
  out.U16(0);
  out.U16(kGlyphCount);
  return out.Data();
}

std::string Hmtx(const Strike& strike) {
  Bytes out;
  for (int advance : strike.advances) {
    out.U16(advance * kUnitsPerPixel);
    out.U16(0);
  }
  return out.Data();
}

std::string Maxp() {
  Bytes out;
  out.U32(0x00005000);
  out.U16(kGlyphCount);
  return out.Data();
}

// Character to glyph: format 4, one segment a character.
std::string Cmap(const std::map<char32_t, int>& glyphOf) {
  std::vector<std::pair<int, int>> segments;  // code point, glyph
  for (const auto& [codePoint, glyph] : glyphOf) {
    if (codePoint < 0xFFFF) segments.emplace_back(int(codePoint), glyph);
  }
  segments.emplace_back(0xFFFF, 0);
  const int count = int(segments.size());
  Bytes sub;
  sub.U16(4);
  sub.U16(16 + 8 * count);
  sub.U16(0);
  sub.U16(2 * count);
  SearchFields(sub, count, 2);
  for (const auto& segment : segments) sub.U16(segment.first);
  sub.U16(0);
  for (const auto& segment : segments) sub.U16(segment.first);
  for (const auto& [codePoint, glyph] : segments) sub.U16(codePoint == 0xFFFF ? 1 : (glyph - codePoint) & 0xffff);
  for (int i = 0; i < count; ++i) sub.U16(0);
  Bytes out;
  out.U16(0);
  out.U16(2);
  out.U16(0);  // Unicode, BMP
  out.U16(3);
  out.U32(20);
  out.U16(3);  // Windows, Unicode BMP
  out.U16(1);
  out.U32(20);
  out.Append(sub.Data());
  return out.Data();
}

std::string Os2(const Strike& strike, const std::map<char32_t, int>& glyphOf) {
  long sum = 0;
  for (int advance : strike.advances) sum += advance;
  Bytes out;
  out.U16(4);
  out.U16(int(sum * kUnitsPerPixel / kGlyphCount));
  out.U16(400);  // regular weight
  out.U16(5);    // normal width
  out.U16(0);    // installable
  const int em = strike.height * kUnitsPerPixel;
  for (int v : {em / 2, em / 2, 0, em / 8, em / 2, em / 2, 0, em / 3}) out.U16(v);  // sub- and superscripts
  out.U16(kUnitsPerPixel);                                                          // strikeout size
  out.U16(strike.ascent * kUnitsPerPixel / 3);                                      // and position
  out.U16(0);
  out.Zeros(10);        // panose
  out.U32(0x00000003);  // Unicode ranges: Basic Latin, Latin-1
  out.U32(0);
  out.U32(0);
  out.U32(0);
  out.Append("GLYP");
  out.U16(0x0040);  // regular
  out.U16(int(std::min<char32_t>(glyphOf.begin()->first, 0xFFFF)));
  out.U16(int(std::min<char32_t>(std::prev(glyphOf.end())->first, 0xFFFF)));
  out.U16(strike.ascent * kUnitsPerPixel);
  out.U16((strike.ascent - strike.height) * kUnitsPerPixel);
  out.U16(0);
  out.U16(strike.ascent * kUnitsPerPixel);
  out.U16((strike.height - strike.ascent) * kUnitsPerPixel);
  out.U32(0);
  out.U32(0x80000000u);  // code page 437
  out.U16(0);            // x height, cap height: not measured
  out.U16(0);
  out.U16(0);
  out.U16(32);
  out.U16(1);
  return out.Data();
}

std::string Name(const std::string& family) {
  const std::vector<std::pair<int, std::string>> names = {
      {1, family}, {2, "Regular"}, {3, "Glyphra:" + family}, {4, family}, {5, "Version 1.0"}, {6, family}};
  Bytes out;
  out.U16(0);
  out.U16(int(names.size()));
  out.U16(6 + 12 * int(names.size()));
  std::string strings;
  for (const auto& [id, text] : names) {
    const std::string utf16 = Utf16(text);
    out.U16(3);
    out.U16(1);
    out.U16(0x0409);
    out.U16(id);
    out.U16(int(utf16.size()));
    out.U16(int(strings.size()));
    strings += utf16;
  }
  out.Append(strings);
  return out.Data();
}

std::string Post(const GlyphSet& set) {
  Bytes out;
  out.U32(0x00030000);
  out.U32(0);  // italic angle
  out.U16(-kUnitsPerPixel);
  out.U16(kUnitsPerPixel);
  out.U32(set.variable ? 0 : 1);
  out.Zeros(16);
  return out.Data();
}

// A PostScript-safe name: letters and digits.
std::string SafeFamily(const std::string& family) {
  std::string safe;
  for (char c : family) {
    if (std::isalnum(static_cast<unsigned char>(c))) safe += c;
  }
  return safe.empty() ? "Glyphra" : safe;
}

}  // namespace

std::string WriteOtb(const GlyphSet& set, const std::string& family) {
  const Strike strike = Measure(set);
  const int widest = *std::max_element(strike.widths.begin(), strike.widths.end());
  std::map<char32_t, int> glyphOf;
  const CodePage& page = CodePage::Get(set.codePage);
  for (int code = 0; code < kGlyphs; ++code) {
    glyphOf.emplace(page.CodePoint(code), code + 1);
    for (char32_t cp : page.Equivalents(code)) glyphOf.emplace(cp, code + 1);
  }
  std::vector<uint32_t> offsets;
  const std::string ebdt = Ebdt(set, strike, offsets);
  const std::string name = SafeFamily(family);
  const std::vector<std::pair<std::string, std::string>> tables = {
      {"EBDT", ebdt},
      {"EBLC", Eblc(strike, offsets)},
      {"OS/2", Os2(strike, glyphOf)},
      {"cmap", Cmap(glyphOf)},
      {"head", Head(strike, strike.height * kUnitsPerPixel, widest)},
      {"hhea", Hhea(strike, widest)},
      {"hmtx", Hmtx(strike)},
      {"maxp", Maxp()},
      {"name", Name(name)},
      {"post", Post(set)},
  };
  const int count = int(tables.size());
  Bytes font;
  font.U32(0x00010000);
  font.U16(count);
  SearchFields(font, count, 16);
  size_t offset = 12 + 16 * size_t(count);
  size_t headOffset = 0;
  for (const auto& [tag, table] : tables) {
    font.Append(tag);
    font.U32(Checksum(table));
    font.U32(uint32_t(offset));
    font.U32(uint32_t(table.size()));
    if (tag == "head") headOffset = offset;
    offset += (table.size() + 3) / 4 * 4;
  }
  for (const auto& [tag, table] : tables) {
    font.Append(table);
    font.Zeros((4 - table.size() % 4) % 4);
  }
  font.PutU32At(headOffset + 8, 0xB1B0AFBAu - Checksum(font.Data()));
  return font.Data();
}

}  // namespace convert
