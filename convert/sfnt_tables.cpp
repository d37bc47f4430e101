// The shared tables of the kit's OpenType fonts.
#include "convert/sfnt_tables.h"

#include <algorithm>
#include <iterator>

#include "convert/code_page.h"
#include "convert/console_equivalents.h"

namespace convert::sfnt {
namespace {

// Returns the UTF-16 units as bytes, high byte first, the order in which the name table stores
// them.
std::string Utf16(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    // The names are ASCII but for the copyright sign and the like: decode UTF-8.
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    char32_t cp = lead;
    // The lead byte tells how many continuation bytes follow, and the mask strips its length bits.
    // For C2 A9, more is 1, cp starts as 0xC2 & 0x1F = 2 and becomes (2 << 6) | 0x29 = 0xA9.
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2
                              : lead >= 0xC0   ? 1
                                               : 0;
    if (more > 0) cp = lead & (0x3F >> more);
    ++i;
    for (; more > 0 && i < utf8.size(); --more, ++i) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    if (cp >= 0x10000) {
      // Beyond the BMP a character becomes a surrogate pair: U+1F600 gives v = 0xF600, high 0xD83D
      // and low 0xDE00.
      const char32_t v = cp - 0x10000;
      const char32_t high = 0xD800 + (v >> 10), low = 0xDC00 + (v & 0x3FF);
      for (char32_t unit : {high, low}) {
        out += char(unit >> 8);
        out += char(unit & 0xff);
      }
    } else {
      out += char(cp >> 8);
      out += char(cp & 0xff);
    }
  }
  return out;
}

void LineMetrics(Bytes& out, const Metrics& metrics, int scale) {
  // Descent is counted from the baseline and negative below it: height 16 and ascent 12 at scale 2
  // give 24 and -8. The method writes 12 bytes, and the 48 bytes a strike in EmbeddedStrikes
  // depend on that.
  const int ascent = metrics.ascent * scale, descent = (metrics.ascent - metrics.height) * scale;
  out.U8(ascent);
  out.U8(descent);  // negative
  out.U8(*std::max_element(metrics.widths.begin(), metrics.widths.end()) * scale);
  out.U8(1);  // caret slope: upright
  out.U8(0);
  out.U8(0);
  out.U8(0);  // min origin side bearing
  out.U8(0);  // min advance side bearing
  out.U8(ascent);
  out.U8(descent);
  out.U16(0);  // padding
}

// One glyph's rows, each pixel `scale` x `scale`, in whole bytes a row.
void ScaledRows(Bytes& out, const Ink& ink, int glyph, int width, int height, int scale) {
  // The width is scaled before rounding, so 3 pixels at scale 3 are 9 bits and take 2 bytes a row.
  const int rowBytes = (width * scale + 7) / 8;
  for (int r = 0; r < height; ++r) {
    std::vector<uint8_t> bytes(rowBytes, 0);
    for (int k = 0; k < width; ++k) {
      if (!ink(glyph, k, r)) continue;
      for (int s = 0; s < scale; ++s) {
        // A source pixel covers `scale` neighbouring bits and may cross a byte: k = 2 at scale 3
        // sets bits 6, 7 and 8, the last one in the second byte.
        const int x = k * scale + s;
        bytes[x / 8] |= uint8_t(0x80 >> (x % 8));
      }
    }
    // The finished row is repeated `scale` times, which stretches the glyph downwards as the bits
    // above did sideways.
    for (int s = 0; s < scale; ++s) {
      for (uint8_t byte : bytes) out.U8(byte);
    }
  }
}

}  // namespace

void SearchFields(Bytes& out, int count, int size) {
  // Finds the largest power of two not above `count`, times `size`, then its exponent and the
  // remainder, as sfnt binary searches want them. For 10 entries of 16 bytes: 128, 3 and 32.
  // `count` must be at least 1.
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
    // Words are big-endian and the last one is filled up with zeros, so a table has the same sum
    // with or without its padding. The sum wraps modulo 2^32 on purpose.
    for (size_t k = 0; k < 4; ++k) word = (word << 8) | (i + k < table.size() ? static_cast<unsigned char>(table[i + k]) : 0);
    sum += word;
  }
  return sum;
}

Metrics Measure(const GlyphSet& set) {
  Metrics metrics;
  metrics.height = set.height;
  metrics.ascent = Ascent(set);
  metrics.fixedPitch = !set.variable;
  // Glyph 0 is an extra one in front of the kit's codes, so code c is glyph c + 1 and both vectors
  // have kGlyphs + 1 entries. CharacterMap and the kit's Ink function count the same way.
  metrics.widths.push_back(set.width);
  metrics.advances.push_back(set.width);
  for (int code = 0; code < kGlyphs; ++code) {
    const int ink = InkWidth(set, code);
    if (!set.variable) {
      metrics.widths.push_back(set.width);
      metrics.advances.push_back(set.width + set.spacing);  // the kit's renderer moves on by width and spacing
    } else {
      // An empty glyph still gets a bitmap one pixel wide. Its advance comes from the space width
      // instead of the ink and is kept from going below 0; a glyph with 5 pixels of ink and
      // spacing 1 advances by 6.
      metrics.widths.push_back(std::max(1, ink));
      metrics.advances.push_back(ink > 0 ? ink + set.spacing : std::max(0, set.spaceWidth - set.spacing));
    }
  }
  return metrics;
}

std::map<char32_t, int> CharacterMap(int codePage) {
  const CodePage& page = CodePage::Get(codePage);
  std::map<char32_t, int> glyphOf;
  for (int code = 0; code < kGlyphs; ++code) {
    // emplace leaves an existing entry alone, so a character claimed by several codes stays with
    // the lowest of them.
    glyphOf.emplace(page.CodePoint(code), code + 1);
    for (char32_t cp : page.Equivalents(code)) glyphOf.emplace(cp, code + 1);
  }
  return glyphOf;
}

std::pair<std::string, std::string> EmbeddedStrikes(const GlyphSet& set, const Metrics& metrics, const std::vector<int>& scales) {
  // Glyph 0 has no code behind it and stays blank. A row holds 8 pixels with bit 7 leftmost, so
  // columns from 8 on are blank, and the test also keeps the shift from going negative.
  const Ink ink = [&set](int glyph, int x, int y) { return glyph > 0 && x < 8 && ((set.Row(glyph - 1, y) >> (7 - x)) & 1) != 0; };
  return EmbeddedStrikes(ink, metrics, scales);
}

std::pair<std::string, std::string> EmbeddedStrikes(const Ink& ink, const Metrics& metrics, const std::vector<int>& scales) {
  const int glyphCount = int(metrics.widths.size());
  const int widest = *std::max_element(metrics.widths.begin(), metrics.widths.end());
  const int farthest = *std::max_element(metrics.advances.begin(), metrics.advances.end());
  for (int scale : scales) {
    // Height, width and advance are stored in single bytes, so the largest of them decides: a
    // height of 16 passes at scale 15 with 240 and is refused at scale 16 with 256.
    if (std::max({metrics.height, widest, farthest}) * scale > 255) {
      throw ConvertError("Eine Bitmap-Stufe von " + std::to_string(scale) + " x " + std::to_string(metrics.height) +
                         " Pixeln ist zu groß (höchstens 255 Pixel).");
    }
  }
  Bytes ebdt;
  ebdt.U16(2);
  ebdt.U16(0);
  std::vector<uint32_t> starts;
  std::vector<std::vector<uint32_t>> offsets(scales.size());
  for (size_t s = 0; s < scales.size(); ++s) {
    const int scale = scales[s];
    starts.push_back(uint32_t(ebdt.Size()));
    for (int g = 0; g < glyphCount; ++g) {
      // Offsets count from the start of their own strike; `starts` holds where that strike lies in
      // EBDT, and the index subtable joins the two.
      offsets[s].push_back(uint32_t(ebdt.Size() - starts[s]));
      // Format 1: small metrics, then rows of whole bytes.
      ebdt.U8(metrics.height * scale);
      ebdt.U8(metrics.widths[g] * scale);
      ebdt.U8(metrics.bearing * scale);  // bearing x
      ebdt.U8(metrics.ascent * scale);
      ebdt.U8(metrics.advances[g] * scale);
      ScaledRows(ebdt, ink, g, metrics.widths[g], metrics.height, scale);
    }
    // One offset more than there are glyphs: a reader gets a glyph's length from the next offset,
    // and the last glyph needs one as well.
    offsets[s].push_back(uint32_t(ebdt.Size() - starts[s]));
  }

  Bytes eblc;
  eblc.U16(2);
  eblc.U16(0);
  eblc.U32(uint32_t(scales.size()));
  // The index arrays follow the 8-byte header and all the 48-byte strike records. With two strikes
  // the first array is at 104; with 257 glyphs it takes 8 + 8 + 4 * 258 = 1048 bytes, so the
  // second is at 1152.
  uint32_t arrayOffset = 8 + 48 * uint32_t(scales.size());
  for (size_t s = 0; s < scales.size(); ++s) {
    const int scale = scales[s];
    const uint32_t subtableSize = 8 + 4 * uint32_t(offsets[s].size());
    eblc.U32(arrayOffset);
    eblc.U32(8 + subtableSize);  // the array of one entry and its subtable
    eblc.U32(1);
    eblc.U32(0);  // colour reference
    LineMetrics(eblc, metrics, scale);
    LineMetrics(eblc, metrics, scale);
    eblc.U16(0);
    eblc.U16(glyphCount - 1);
    eblc.U8(metrics.height * scale);  // pixels per em
    eblc.U8(metrics.height * scale);
    eblc.U8(1);  // bit depth
    eblc.U8(1);  // horizontal metrics
    arrayOffset += 8 + subtableSize;
  }
  // Has to write the arrays in the order and with the sizes that the loop above added up in
  // arrayOffset, or the records point to the wrong places.
  for (size_t s = 0; s < scales.size(); ++s) {
    // The index subtable array: one range of all glyphs.
    eblc.U16(0);
    eblc.U16(glyphCount - 1);
    // Counted from the start of the array, whose single entry is 8 bytes long, so the subtable
    // follows at once.
    eblc.U32(8);
    // Index format 1 (four-byte offsets), image format 1, the data from the strike's start in EBDT.
    eblc.U16(1);
    eblc.U16(1);
    eblc.U32(starts[s]);
    for (uint32_t offset : offsets[s]) eblc.U32(offset);
  }
  return {ebdt.Data(), eblc.Data()};
}

std::string Head(const Metrics& metrics, const Box& box, int indexToLocFormat) {
  Bytes out;
  // Assemble patches the checksum adjustment at byte 8 of this table, so the two fields in front
  // of it must keep their sizes.
  out.U32(0x00010000);
  out.U32(0x00010000);  // font revision 1.0
  out.U32(0);           // checksum adjustment, set when the font is complete
  out.U32(0x5F0F3CF5);
  out.U16(0x000B);  // baseline at y 0, integer ppem, left side bearing at x 0
  // One em is the height of the cell, so at a size of `height` pixels per em one font pixel falls
  // on one screen pixel.
  out.U16(metrics.height * kUnitsPerPixel);
  out.Zeros(16);  // created, modified
  out.U16(box.xMin);
  out.U16(box.yMin);
  out.U16(box.xMax);
  out.U16(box.yMax);
  out.U16(0);               // mac style
  out.U16(metrics.height);  // smallest readable size
  out.U16(2);
  out.U16(indexToLocFormat);
  out.U16(0);
  return out.Data();
}

std::string Hhea(const Metrics& metrics, int minLeftBearing, int minRightBearing, int maxExtent) {
  Bytes out;
  out.U32(0x00010000);
  out.U16(metrics.ascent * kUnitsPerPixel);
  out.U16((metrics.ascent - metrics.height) * kUnitsPerPixel);
  out.U16(0);  // line gap
  out.U16(*std::max_element(metrics.advances.begin(), metrics.advances.end()) * kUnitsPerPixel);
  out.U16(minLeftBearing);
  out.U16(minRightBearing);
  out.U16(maxExtent);
  out.U16(1);
  out.U16(0);
  out.U16(0);
  out.Zeros(8);
  out.U16(0);
  // Must equal the number of pairs Hmtx writes; both take it from metrics.advances.
  out.U16(int(metrics.advances.size()));  // one advance for each glyph
  return out.Data();
}

std::string Hmtx(const Metrics& metrics, const std::vector<int>& leftBearings) {
  Bytes out;
  for (size_t g = 0; g < metrics.advances.size(); ++g) {
    out.U16(metrics.advances[g] * kUnitsPerPixel);
    // Glyphs beyond the end of leftBearings get a bearing of 0, so a caller may pass a short or
    // empty list.
    out.U16(g < leftBearings.size() ? leftBearings[g] : 0);
  }
  return out.Data();
}

std::string Cmap(const std::map<char32_t, int>& glyphOf) {
  // Format 4: one segment a run of characters whose glyphs follow each other.
  struct Segment {
    int first, last, glyph;
  };
  std::vector<Segment> segments;
  for (const auto& [codePoint, glyph] : glyphOf) {
    // Format 4 holds 16-bit codes, and 0xFFFF itself is kept for the closing segment. Higher
    // characters appear only in the format 12 table below.
    if (codePoint >= 0xFFFF) continue;
    const int cp = int(codePoint);
    // A run goes on only if both the character and its glyph are the next in line: 0x41 to glyph
    // 10 and 0x42 to 11 share a segment, 0x43 to glyph 40 opens another. The map's ascending order
    // makes comparing with the last segment enough.
    if (!segments.empty() && segments.back().last + 1 == cp && segments.back().glyph + (cp - segments.back().first) == glyph) {
      segments.back().last = cp;
    } else {
      segments.push_back({cp, cp, glyph});
    }
  }
  // Format 4 requires a last segment that ends at 0xFFFF; it also means `count` is never 0.
  segments.push_back({0xFFFF, 0xFFFF, 0});
  const int count = int(segments.size());
  // The subtable's length field has 16 bits: 8189 segments give 65528 bytes and fit, 8190 give
  // 65536 and do not.
  if (16 + 8 * count > 0xFFFF) throw ConvertError("Die Schrift hat zu viele Zeichen für eine OpenType-Zeichentabelle.");
  Bytes sub;
  sub.U16(4);
  sub.U16(16 + 8 * count);
  sub.U16(0);
  sub.U16(2 * count);
  SearchFields(sub, count, 2);
  for (const Segment& segment : segments) sub.U16(segment.last);
  sub.U16(0);
  for (const Segment& segment : segments) sub.U16(segment.first);
  // A reader adds this delta to the character modulo 65536. For 0x41 and glyph 10 it is 10 - 65 =
  // -55, stored as 0xFFC9; the closing segment's 1 turns 0xFFFF into glyph 0.
  for (const Segment& segment : segments) sub.U16(segment.first == 0xFFFF ? 1 : (segment.glyph - segment.first) & 0xffff);
  // A range offset of 0 tells the reader to use the delta alone, so no glyph array follows.
  for (int i = 0; i < count; ++i) sub.U16(0);

  const bool beyondBmp = !glyphOf.empty() && std::prev(glyphOf.end())->first > 0xFFFF;
  Bytes out;
  out.U16(0);
  out.U16(beyondBmp ? 4 : 2);
  // Subtable offsets count from the start of cmap: 4 + 8 * 2 = 20 with two records, 36 with four.
  // The Unicode and Windows records share the same subtables, and the records must stay sorted by
  // platform, then encoding.
  const uint32_t records = 4 + 8 * (beyondBmp ? 4 : 2);
  const uint32_t full = records + uint32_t(sub.Size());
  out.U16(0);
  out.U16(3);  // Unicode, BMP
  out.U32(records);
  if (beyondBmp) {
    out.U16(0);
    out.U16(4);  // Unicode, full repertoire
    out.U32(full);
  }
  out.U16(3);
  out.U16(1);  // Windows, Unicode BMP
  out.U32(records);
  if (beyondBmp) {
    out.U16(3);
    out.U16(10);  // Windows, Unicode full repertoire
    out.U32(full);
  }
  out.Append(sub.Data());
  if (beyondBmp) {
    // Format 12: one group a character.
    out.U16(12);
    out.U16(0);
    out.U32(16 + 12 * uint32_t(glyphOf.size()));
    out.U32(0);
    out.U32(uint32_t(glyphOf.size()));
    // Holds every character of the map, not just those beyond the BMP, since a reader that picks
    // this table does not look into the other. The map delivers the groups in the ascending order
    // they need.
    for (const auto& [codePoint, glyph] : glyphOf) {
      out.U32(codePoint);
      out.U32(codePoint);
      out.U32(uint32_t(glyph));
    }
  }
  return out.Data();
}

// The Unicode blocks of OS/2's ranges that code page 437 reaches into.
struct UnicodeRange {
  int bit;
  char32_t first, last;
};
constexpr UnicodeRange kUnicodeRanges[] = {
    {0, 0x0000, 0x007F},
    {1, 0x0080, 0x00FF},
    {2, 0x0100, 0x017F},
    {3, 0x0180, 0x024F},
    {7, 0x0370, 0x03FF},
    {31, 0x2000, 0x206F},
    {32, 0x2070, 0x209F},
    {33, 0x20A0, 0x20CF},
    {35, 0x2100, 0x214F},
    {37, 0x2190, 0x21FF},
    {38, 0x2200, 0x22FF},
    {39, 0x2300, 0x23FF},
    {43, 0x2500, 0x257F},
    {44, 0x2580, 0x259F},
    {45, 0x25A0, 0x25FF},
    {46, 0x2600, 0x26FF},
};

std::string Os2(const Metrics& metrics, const std::map<char32_t, int>& glyphOf, int winAscent, int winDescent) {
  long sum = 0, counted = 0;
  // Glyphs that do not advance are left out of the average: advances of 5, 6 and 0 average over
  // two glyphs. The scaling comes before the division so that less is lost in rounding.
  for (int advance : metrics.advances) {
    if (advance > 0) {
      sum += advance;
      ++counted;
    }
  }
  uint32_t ranges[4] = {0, 0, 0, 0};
  for (const auto& entry : glyphOf) {
    for (const UnicodeRange& range : kUnicodeRanges) {
      // Bits are numbered through all four words: bit 35 is bit 3 of ranges[1]. One character is
      // enough to set its block's bit.
      if (entry.first >= range.first && entry.first <= range.last) ranges[range.bit / 32] |= 1u << (range.bit % 32);
    }
  }
  Bytes out;
  out.U16(4);
  out.U16(counted > 0 ? int(sum * kUnitsPerPixel / counted) : 0);  // average advance of the glyphs that advance
  out.U16(400);                                                    // regular weight
  out.U16(5);                                                      // normal width
  out.U16(0);                                                      // installable
  const int em = metrics.height * kUnitsPerPixel;
  for (int v : {em / 2, em / 2, 0, em / 8, em / 2, em / 2, 0, em / 3}) out.U16(v);  // sub- and superscripts
  out.U16(kUnitsPerPixel);                                                          // strikeout size
  out.U16(metrics.ascent * kUnitsPerPixel / 3);                                     // and position
  out.U16(0);
  // Panose: any, but a fixed-width font says it is Latin text and monospaced.
  out.U8(metrics.fixedPitch ? 2 : 0);
  out.Zeros(2);
  out.U8(metrics.fixedPitch ? 9 : 0);
  out.Zeros(6);
  for (uint32_t range : ranges) out.U32(range);
  out.Append("GLYP");
  out.U16(0x0040);  // regular
  // The first and last character are read from the map's ends, so glyphOf must not be empty. The
  // fields have 16 bits, and characters beyond the BMP are reported as 0xFFFF.
  out.U16(int(std::min<char32_t>(glyphOf.begin()->first, 0xFFFF)));
  out.U16(int(std::min<char32_t>(std::prev(glyphOf.end())->first, 0xFFFF)));
  out.U16(metrics.ascent * kUnitsPerPixel);
  out.U16((metrics.ascent - metrics.height) * kUnitsPerPixel);
  out.U16(0);
  out.U16(winAscent);
  out.U16(winDescent);
  out.U32(0);
  out.U32(0x80000000u);  // code page 437
  out.U16(0);            // x height, cap height: not measured
  out.U16(0);
  out.U16(0);
  out.U16(32);
  out.U16(1);
  return out.Data();
}

std::string Name(const std::vector<std::pair<int, std::string>>& names) {
  std::vector<std::pair<int, std::string>> kept;
  for (const auto& entry : names) {
    // Empty names are dropped before anything is written, because the record count and the start
    // of the strings both depend on how many remain.
    if (!entry.second.empty()) kept.push_back(entry);
  }
  Bytes out;
  out.U16(0);
  out.U16(int(kept.size()));
  // The strings start after 6 header bytes and 12 bytes a record, at 42 for three names. Each
  // record's own offset counts from there.
  out.U16(6 + 12 * int(kept.size()));
  std::string strings;
  // Records keep the caller's order, and OpenType wants them sorted by name ID, so the list has to
  // arrive in ascending order.
  for (const auto& [id, text] : kept) {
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

std::string Post(const Metrics& metrics) {
  Bytes out;
  // Version 3 of the table carries no glyph names, so nothing follows the fixed fields.
  out.U32(0x00030000);
  out.U32(0);  // italic angle
  out.U16(-kUnitsPerPixel);
  out.U16(kUnitsPerPixel);
  out.U32(metrics.fixedPitch ? 1 : 0);
  out.Zeros(16);
  return out.Data();
}

std::string KitValues(const GlyphSet& set) {
  // Words are separated by one space, the form ParseKitValues splits. A fixed set with spacing 1
  // and width 8 gives "SPACING=C GLYPHRA_SPACING=1 GLYPHRA_WIDTH=8"; a variable one names its
  // space width instead of the width.
  std::string text = std::string("SPACING=") + (set.variable ? "P" : "C") + " GLYPHRA_SPACING=" + std::to_string(set.spacing);
  text += set.variable ? " GLYPHRA_SPACE_WIDTH=" + std::to_string(set.spaceWidth) : " GLYPHRA_WIDTH=" + std::to_string(set.width);
  return text;
}

std::map<std::string, std::string> ParseKitValues(const std::string& text) {
  std::map<std::string, std::string> values;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    const size_t equals = word.find('=');
    // Splits at the first equals sign, so a value may contain more of them. Words without one or
    // without a key are skipped, as are the empty words between double spaces; a repeated key
    // keeps its last value.
    if (equals != std::string::npos && equals > 0) values[word.substr(0, equals)] = word.substr(equals + 1);
    at = end + 1;
  }
  return values;
}

std::string Assemble(std::vector<std::pair<std::string, std::string>> tables) {
  // The table directory must be in ascending order of tags, and the data below is written in the
  // same order so that the offsets fit.
  std::sort(tables.begin(), tables.end());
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
    // Tables start at multiples of four: one of 54 bytes moves the offset by 56, and the loop
    // below writes the 2 zeros. The directory keeps the unpadded length.
    offset += (table.size() + 3) / 4 * 4;
  }
  for (const auto& [tag, table] : tables) {
    font.Append(table);
    font.Zeros((4 - table.size() % 4) % 4);
  }
  std::string data = font.Data();
  // The sum is taken over the whole font while the adjustment in head is still 0, then the field
  // is filled in, high byte first. `tables` must contain head, since headOffset is set only when
  // its tag is found.
  const uint32_t adjustment = 0xB1B0AFBAu - Checksum(data);
  for (int i = 0; i < 4; ++i) data[headOffset + 8 + i] = char((adjustment >> (24 - 8 * i)) & 0xff);
  return data;
}

}  // namespace convert::sfnt
