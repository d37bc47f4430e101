// A bitmap-only OpenType font: the shared tables, no outlines.
#include "convert/otb_format.h"

#include <algorithm>

#include "convert/family_name.h"
#include "convert/sfnt_tables.h"

namespace convert {
namespace {

using sfnt::kUnitsPerPixel;

std::string Maxp() {
  sfnt::Bytes out;
  out.U32(0x00005000);
  out.U16(sfnt::kGlyphCount);
  return out.Data();
}

}  // namespace

std::string WriteOtb(const GlyphSet& set, const std::string& family, const std::vector<int>& scales) {
  const sfnt::Metrics metrics = sfnt::Measure(set);
  const int widest = *std::max_element(metrics.widths.begin(), metrics.widths.end());
  const std::map<char32_t, int> glyphOf = sfnt::CharacterMap();
  const auto [ebdt, eblc] = sfnt::EmbeddedStrikes(set, metrics, scales);
  const std::string name = FamilyName(family);
  const sfnt::Box box{0, (metrics.ascent - metrics.height) * kUnitsPerPixel, widest * kUnitsPerPixel,
                      metrics.ascent * kUnitsPerPixel};
  return sfnt::Assemble({
      {"EBDT", ebdt},
      {"EBLC", eblc},
      {"OS/2", sfnt::Os2(metrics, glyphOf, metrics.ascent * kUnitsPerPixel, (metrics.height - metrics.ascent) * kUnitsPerPixel)},
      {"cmap", sfnt::Cmap(glyphOf)},
      {"head", sfnt::Head(metrics, box, 0)},
      {"hhea", sfnt::Hhea(metrics, 0, 0, widest * kUnitsPerPixel)},
      {"hmtx", sfnt::Hmtx(metrics)},
      {"maxp", Maxp()},
      {"name", sfnt::Name({{0, set.copyright},
                           {1, name},
                           {2, "Regular"},
                           {3, "Glyphra:" + name},
                           {4, name},
                           {5, "Version 1.0"},
                           {6, name},
                           {13, set.license},
                           {sfnt::kKitValuesNameId, sfnt::KitValues(set)}})},
      {"post", sfnt::Post(metrics)},
  });
}

}  // namespace convert
