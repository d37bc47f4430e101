#pragma once
// The tables that the kit's OpenType fonts share, the bitmap-only .otb and
// the outline .ttf alike: metrics, character map, names, the embedded
// strikes (EBDT/EBLC), and the file around the tables. Glyph 0 is .notdef,
// glyph 1 + code the kit's code. Big-endian, each table padded to four bytes.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "convert/font_model.h"

namespace convert::sfnt {

inline constexpr int kGlyphCount = kGlyphs + 1;  // .notdef and the 256 codes
inline constexpr int kUnitsPerPixel = 128;       // design units per pixel of the native size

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
  size_t Size() const { return data_.size(); }
  const std::string& Data() const { return data_; }

 private:
  std::string data_;
};

// The search range, entry selector and range shift of `count` entries of
// `size` bytes, by which readers search a table in halves.
void SearchFields(Bytes& out, int count, int size);

uint32_t Checksum(const std::string& table);

// The pixel metrics of the native size: per glyph its box width and advance.
struct Metrics {
  int height = 0, ascent = 0;
  int bearing = 0;  // the boxes' left edge from the pen position, in pixels
  bool fixedPitch = true;
  std::vector<int> widths, advances;  // by glyph index
};

// Whether glyph `glyph` has ink at column x, row y of its box (y 0 the top).
using Ink = std::function<bool(int glyph, int x, int y)>;

// Fixed-width fonts advance by the cell and the spacing, GL2 fonts by the
// ink and the spacing, as the kit's renderer moves its pen.
Metrics Measure(const GlyphSet& set);

// Code point -> glyph: each code's character of the code page and those a console shows with it.
std::map<char32_t, int> CharacterMap(int codePage);

// EBDT and EBLC of one strike for each of `scales` (1: the native size, 2:
// every pixel as 2 x 2, ...). Throws ConvertError when a strike is larger
// than the tables can describe.
std::pair<std::string, std::string> EmbeddedStrikes(const GlyphSet& set, const Metrics& metrics, const std::vector<int>& scales);
// The same of any number of glyphs, one for each entry of the metrics.
std::pair<std::string, std::string> EmbeddedStrikes(const Ink& ink, const Metrics& metrics, const std::vector<int>& scales);

// The bounding box of glyphs in design units.
struct Box {
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

std::string Head(const Metrics& metrics, const Box& box, int indexToLocFormat);
std::string Hhea(const Metrics& metrics, int minLeftBearing, int minRightBearing, int maxExtent);
// Advances of the metrics; left side bearings in design units (none: 0).
std::string Hmtx(const Metrics& metrics, const std::vector<int>& leftBearings = {});
// Formats 4 and, where a code point lies above U+FFFF, 12.
std::string Cmap(const std::map<char32_t, int>& glyphOf);
// Version 4; `winAscent`, `winDescent` in design units.
std::string Os2(const Metrics& metrics, const std::map<char32_t, int>& glyphOf, int winAscent, int winDescent);
// The name ID of the kit's header values, so that a font reads back as it
// was: "SPACING=C GLYPHRA_SPACING=1 GLYPHRA_WIDTH=8", as the properties of
// the kit's BDF files name them (GLYPHRA_SPACE_WIDTH for GL2 fonts).
inline constexpr int kKitValuesNameId = 256;
std::string KitValues(const GlyphSet& set);
// The values of such a text by name.
std::map<std::string, std::string> ParseKitValues(const std::string& text);

// Windows entries (US English) by name ID; empty texts are left out.
std::string Name(const std::vector<std::pair<int, std::string>>& names);
std::string Post(const Metrics& metrics);

// The font file of `tables` (tag, data), its directory sorted by tag and
// head's checksum adjustment set.
std::string Assemble(std::vector<std::pair<std::string, std::string>> tables);

}  // namespace convert::sfnt
