// A bitmap-only OpenType font: the shared tables, no outlines.
#include "convert/otb_format.h"

#include <algorithm>

#include "convert/code_page.h"
#include "convert/family_name.h"
#include "convert/sfnt_tables.h"

namespace convert {
namespace {

using sfnt::kUnitsPerPixel;

// Version 0.5 of the table, the form for fonts without TrueType outlines, holds nothing but the
// glyph count, which has to fit in 16 bits.
std::string Maxp(int glyphs) {
  sfnt::Bytes out;
  out.U32(0x00005000);
  out.U16(glyphs);
  return out.Data();
}

std::string Tables(const sfnt::Metrics& metrics, const std::map<char32_t, int>& glyphOf, const std::string& ebdt,
                   const std::string& eblc, const std::vector<std::pair<int, std::string>>& names) {
  // The widths must not be empty, since the result of max_element is dereferenced; the SourceFont
  // overload ensures this by pushing .notdef first.
  const int widest = *std::max_element(metrics.widths.begin(), metrics.widths.end());
  // Pixels from the baseline, y up, scaled to font units: height 16 with ascent 12 puts the bottom
  // at -4 pixels and the top at 12.
  const sfnt::Box box{metrics.bearing * kUnitsPerPixel, (metrics.ascent - metrics.height) * kUnitsPerPixel,
                      (metrics.bearing + widest) * kUnitsPerPixel, metrics.ascent * kUnitsPerPixel};
  // Tags stand in ascending byte order, capitals before small letters, as the sfnt table directory
  // wants them.
  return sfnt::Assemble({
      {"EBDT", ebdt},
      {"EBLC", eblc},
      {"OS/2", sfnt::Os2(metrics, glyphOf, metrics.ascent * kUnitsPerPixel, (metrics.height - metrics.ascent) * kUnitsPerPixel)},
      {"cmap", sfnt::Cmap(glyphOf)},
      {"head", sfnt::Head(metrics, box, 0)},
      {"hhea", sfnt::Hhea(metrics, metrics.bearing * kUnitsPerPixel, 0, (metrics.bearing + widest) * kUnitsPerPixel)},
      {"hmtx", sfnt::Hmtx(metrics)},
      {"maxp", Maxp(int(metrics.widths.size()))},
      {"name", sfnt::Name(names)},
      {"post", sfnt::Post(metrics)},
  });
}

}  // namespace

std::string WriteOtb(const GlyphSet& set, const std::string& family, const std::vector<int>& scales) {
  const sfnt::Metrics metrics = sfnt::Measure(set);
  const auto [ebdt, eblc] = sfnt::EmbeddedStrikes(set, metrics, scales);
  const std::string name = FamilyName(family);
  // The numbers are OpenType name IDs; one family name serves as family (1), full name (4) and
  // PostScript name (6).
  return Tables(metrics, sfnt::CharacterMap(set.codePage), ebdt, eblc,
                {{0, set.copyright},
                 {1, name},
                 {2, "Regular"},
                 {3, "Glyphra:" + name},
                 {4, name},
                 {5, "Version 1.0"},
                 {6, name},
                 {13, set.license},
                 {sfnt::kKitValuesNameId, sfnt::KitValues(set)}});
}

std::string WriteOtb(const SourceFont& font, const std::string& family, const std::vector<int>& scales) {
  // The + 1 counts .notdef: 65534 glyphs make 65535, the largest 16-bit count, and one more
  // throws.
  if (font.glyphs.size() + 1 > 0xFFFF) {
    throw ConvertError("OpenType-Schriften halten höchstens 65534 Glyphen; diese hat " + std::to_string(font.glyphs.size()) + ".");
  }
  // Glyph 0 is .notdef, glyph 1 + g the font's glyph g; boxes from the
  // cell's left edge, as wide as the cell (fixed) or the ink (variable).
  sfnt::Metrics metrics;
  metrics.height = font.height;
  metrics.ascent = WholeAscent(font);
  metrics.bearing = -font.originColumn;
  metrics.fixedPitch = !font.hints.variable;
  // Entry 0 is .notdef and goes in before the loop, so that glyph g lands at index g + 1 in both
  // vectors.
  metrics.widths.push_back(font.hints.variable ? 1 : font.width);
  metrics.advances.push_back(font.width);
  std::map<char32_t, int> glyphOf;
  const CodePage& page = CodePage::Get(font.codePage);
  for (size_t g = 0; g < font.glyphs.size(); ++g) {
    const SourceGlyph& glyph = font.glyphs[g];
    const int ink = InkRight(font, glyph);
    // A variable glyph without ink still gets a box one pixel wide; its advance below uses the
    // unclamped ink.
    metrics.widths.push_back(font.hints.variable ? std::max(1, ink) : font.width);
    const int spacing = font.hints.spacing.value_or(font.hints.variable ? 1 : 0);
    // A glyph's own advance wins and gets no spacing added. Otherwise, without a spacing hint,
    // variable ink of 5 gives 5 + 1 = 6 and a fixed cell of 8 gives 8 + 0 = 8. Negative results
    // become 0.
    metrics.advances.push_back(std::max(0, glyph.advance.value_or(font.hints.variable ? ink + spacing : font.width + spacing)));
    if (font.unicodeMapped) {
      // emplace keeps the first entry, so the earlier glyph wins a code point that two glyphs
      // claim.
      for (char32_t cp : glyph.unicode) glyphOf.emplace(cp, int(g) + 1);
    } else if (glyph.code >= 0 && glyph.code < kGlyphs) {
      glyphOf.emplace(page.CodePoint(int(glyph.code)), int(g) + 1);
    }
  }
  if (glyphOf.empty()) throw ConvertError("Die Schrift hat keine Glyphe mit einem Zeichen für eine OpenType-Schrift.");
  const sfnt::Ink ink = [&font](int glyph, int x, int y) {
    // .notdef is blank. Without the check on x, a column past the cell would read pixels of the
    // next row.
    return glyph > 0 && x < font.width && font.glyphs[size_t(glyph - 1)].pixels[size_t(y) * font.width + x] != 0;
  };
  const auto [ebdt, eblc] = sfnt::EmbeddedStrikes(ink, metrics, scales);
  const std::string name = FamilyName(family);
  return Tables(metrics, glyphOf, ebdt, eblc,
                {{0, font.copyright}, {1, name}, {2, "Regular"}, {3, "Glyphra:" + name}, {4, name}, {5, "Version 1.0"}, {6, name}, {13, font.license}});
}

}  // namespace convert
