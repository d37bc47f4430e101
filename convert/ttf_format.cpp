// The TrueType tables of outlines (glyf, loca, maxp, gasp) around the shared ones.
#include "convert/ttf_format.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "convert/family_name.h"
#include "convert/outline_trace.h"
#include "convert/sfnt_tables.h"

namespace convert {
namespace {

using sfnt::kGlyphCount;
using sfnt::kUnitsPerPixel;

// One glyph as traced. Without contours the box is all zeros, and points is the sum over the
// contours.
struct GlyphOutline {
  std::vector<Contour> contours;
  sfnt::Box box;  // design units
  long points = 0;
};

// Unpacks the glyph's row bytes to one byte per pixel for TraceOutline, then scales the traced
// grid points to design units for the box. The contours themselves stay in pixels; GlyphData
// scales them again.
GlyphOutline Outline(const GlyphSet& set, const sfnt::Metrics& metrics, int glyph) {
  GlyphOutline outline;
  if (glyph == 0) return outline;  // .notdef: empty
  const int width = metrics.widths[glyph];
  std::vector<uint8_t> ink(size_t(width) * set.height, 0);
  for (int r = 0; r < set.height; ++r) {
    // Glyph g draws code g - 1. A row is one byte with bit 7 at column 0, so in a box wider than
    // eight pixels the further columns stay blank.
    for (int k = 0; k < width && k < 8; ++k) ink[size_t(r) * width + k] = (set.Row(glyph - 1, r) >> (7 - k)) & 1;
  }
  outline.contours = TraceOutline(ink, width, set.height, metrics.ascent);
  sfnt::Box& box = outline.box;
  // Inverted limits, so that the first point sets all four sides.
  box = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (const Contour& contour : outline.contours) {
    outline.points += long(contour.size());
    for (const GridPoint& p : contour) {
      box.xMin = std::min(box.xMin, p.x * kUnitsPerPixel);
      box.yMin = std::min(box.yMin, p.y * kUnitsPerPixel);
      box.xMax = std::max(box.xMax, p.x * kUnitsPerPixel);
      box.yMax = std::max(box.yMax, p.y * kUnitsPerPixel);
    }
  }
  // The inverted limits must not get out: WriteTtf takes xMin as the left bearing of empty glyphs
  // too.
  if (outline.contours.empty()) box = {};
  return outline;
}

// One glyph of simple contours, every point on the curve.
std::string GlyphData(const GlyphOutline& outline) {
  // No bytes at all, not even a header: two equal loca offsets tell a reader that the glyph has no
  // outline.
  if (outline.contours.empty()) return {};
  sfnt::Bytes out;
  out.U16(int(outline.contours.size()));
  out.U16(outline.box.xMin);
  out.U16(outline.box.yMin);
  out.U16(outline.box.xMax);
  out.U16(outline.box.yMax);
  // The table wants the index of each contour's last point, counted through the glyph: contours of
  // 4 and 4 points give 3 and 7.
  int end = -1;
  for (const Contour& contour : outline.contours) {
    end += int(contour.size());
    out.U16(end);
  }
  out.U16(0);  // no instructions
  std::vector<uint8_t> flags;
  sfnt::Bytes xs, ys;
  // Not reset between contours: a contour's first point is relative to the last point of the one
  // before.
  GridPoint last{0, 0};
  for (const Contour& contour : outline.contours) {
    for (const GridPoint& p : contour) {
      // One pixel is 128 units and fits the one-byte form; two pixels are 256 and already need two
      // bytes.
      const int dx = (p.x - last.x) * kUnitsPerPixel, dy = (p.y - last.y) * kUnitsPerPixel;
      last = p;
      uint8_t flag = 0x01;  // on the curve
      if (dx == 0) {
        // Without 0x02 this bit means an unchanged x, and no byte is stored.
        flag |= 0x10;  // x the same
      } else if (dx > -256 && dx < 256) {
        // With 0x02, a one-byte distance, the same bit 0x10 is the sign: set for positive. Bits
        // 0x04 and 0x20 do this for y.
        flag |= 0x02 | (dx > 0 ? 0x10 : 0);
        xs.U8(std::abs(dx));
      } else {
        // Neither bit set: a signed 16-bit distance, negative ones in two's complement.
        xs.U16(dx);
      }
      if (dy == 0) {
        flag |= 0x20;
      } else if (dy > -256 && dy < 256) {
        flag |= 0x04 | (dy > 0 ? 0x20 : 0);
        ys.U8(std::abs(dy));
      } else {
        ys.U16(dy);
      }
      flags.push_back(flag);
    }
  }
  // Runs of equal flags as one flag and a repeat count.
  for (size_t i = 0; i < flags.size();) {
    // The count byte holds the repeats after the first flag, at most 255, hence runs of up to 256.
    // Five equal flags become the flag with 0x08 and a 4.
    size_t run = 1;
    while (i + run < flags.size() && flags[i + run] == flags[i] && run < 256) ++run;
    if (run > 1) {
      out.U8(flags[i] | 0x08);
      out.U8(int(run - 1));
    } else {
      out.U8(flags[i]);
    }
    i += run;
  }
  // All x distances come before all y distances; readers find where y starts from the flags.
  out.Append(xs.Data());
  out.Append(ys.Data());
  return out.Data();
}

// Version 1.0 of the table, 32 bytes, with the largest point and contour counts of a single glyph.
std::string Maxp(long maxPoints, long maxContours) {
  sfnt::Bytes out;
  out.U32(0x00010000);
  out.U16(kGlyphCount);
  out.U16(int(maxPoints));
  out.U16(int(maxContours));
  out.U16(0);  // composite points, contours
  out.U16(0);
  out.U16(2);     // zones
  out.Zeros(16);  // twilight points, storage, definitions, stack, instructions, components
  return out.Data();
}

// No smoothing and no grid fitting at the native size and its multiples;
// smoothing between them.
std::string Gasp(int height) {
  // Each range gives its last ppem and begins after the one before. Height 16 gives 15 smooth, 16
  // plain, 31 smooth, 32 plain and so on to 256, then smooth up to 0xFFFF.
  std::vector<std::pair<int, int>> ranges;
  constexpr int kSmooth = 0x000A;  // gray, symmetric smoothing
  for (int ppem = height; ppem < 0xFFFF && ppem <= 16 * height; ppem += height) {
    if (ppem > 1) ranges.emplace_back(ppem - 1, kSmooth);
    ranges.emplace_back(ppem, 0);
  }
  ranges.emplace_back(0xFFFF, kSmooth);
  sfnt::Bytes out;
  // Version 1 of the table is the one that knows the symmetric smoothing bit.
  out.U16(1);
  out.U16(int(ranges.size()));
  for (const auto& [ppem, behaviour] : ranges) {
    out.U16(ppem);
    out.U16(behaviour);
  }
  return out.Data();
}

}  // namespace

// Traces every glyph once, in index order, gathering glyf, loca and the bearings together with the
// extremes that head, hhea, maxp and OS/2 need, and then assembles all tables.
std::string WriteTtf(const GlyphSet& set, const std::string& family, const std::vector<int>& scales) {
  const sfnt::Metrics metrics = sfnt::Measure(set);
  const std::map<char32_t, int> glyphOf = sfnt::CharacterMap(set.codePage);
  std::string glyf;
  // 32-bit byte offsets, which the 1 passed to Head as indexToLocFormat announces.
  sfnt::Bytes loca;
  std::vector<int> leftBearings;
  sfnt::Box box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  int minLeft = INT_MAX, minRight = INT_MAX, maxExtent = INT_MIN;
  long maxPoints = 0, maxContours = 0;
  for (int g = 0; g < kGlyphCount; ++g) {
    const GlyphOutline outline = Outline(set, metrics, g);
    loca.U32(uint32_t(glyf.size()));
    glyf += GlyphData(outline);
    // Keeps every glyph's offset a multiple of four: 14 bytes get two zeros, 16 get none.
    glyf.append((4 - glyf.size() % 4) % 4, '\0');
    leftBearings.push_back(outline.box.xMin);
    // Empty glyphs have their loca entry and bearing by now, but must not pull the font's box and
    // smallest bearings to 0.
    if (outline.contours.empty()) continue;
    box = {std::min(box.xMin, outline.box.xMin), std::min(box.yMin, outline.box.yMin), std::max(box.xMax, outline.box.xMax),
           std::max(box.yMax, outline.box.yMax)};
    minLeft = std::min(minLeft, outline.box.xMin);
    // What the advance leaves right of the ink: an advance of 8 pixels and ink 7 wide from the
    // left edge give 1024 - 896 = 128.
    minRight = std::min(minRight, metrics.advances[g] * kUnitsPerPixel - outline.box.xMax);
    // The extent is left bearing plus ink width; as the bearing is xMin, that is xMax.
    maxExtent = std::max(maxExtent, outline.box.xMax);
    maxPoints = std::max(maxPoints, outline.points);
    maxContours = std::max(maxContours, long(outline.contours.size()));
  }
  // One entry more than there are glyphs: its end gives the last glyph's length.
  loca.U32(uint32_t(glyf.size()));
  if (maxExtent == INT_MIN) {  // a font without ink
    box = {};
    minLeft = minRight = maxExtent = 0;
  }
  const auto [ebdt, eblc] = sfnt::EmbeddedStrikes(set, metrics, scales);
  const std::string name = FamilyName(family);
  // At least the whole cell, more if ink goes beyond it. The descent counts downwards as a
  // positive number, hence the minus before yMin.
  const int winAscent = std::max(metrics.ascent * kUnitsPerPixel, box.yMax);
  const int winDescent = std::max((metrics.height - metrics.ascent) * kUnitsPerPixel, -box.yMin);
  return sfnt::Assemble({
      {"EBDT", ebdt},
      {"EBLC", eblc},
      {"OS/2", sfnt::Os2(metrics, glyphOf, winAscent, winDescent)},
      {"cmap", sfnt::Cmap(glyphOf)},
      {"gasp", Gasp(set.height)},
      {"glyf", glyf},
      {"head", sfnt::Head(metrics, box, 1)},
      {"hhea", sfnt::Hhea(metrics, minLeft, minRight, maxExtent)},
      {"hmtx", sfnt::Hmtx(metrics, leftBearings)},
      {"loca", loca.Data()},
      {"maxp", Maxp(maxPoints, maxContours)},
      {"name", sfnt::Name({{0, set.copyright},
                           {1, name},
                           {2, "Regular"},
                           {3, "Glyphra:" + name + ":1.0"},
                           {4, name},
                           {5, "Version 1.0"},
                           {6, name},
                           {13, set.license},
                           {sfnt::kKitValuesNameId, sfnt::KitValues(set)}})},
      {"post", sfnt::Post(metrics)},
  });
}

// Traces the glyphs again as WriteTtf does, but adds the counts up instead of keeping the largest.
// Glyph 0 has no outline and is passed over.
OutlineCounts CountOutlines(const GlyphSet& set) {
  const sfnt::Metrics metrics = sfnt::Measure(set);
  OutlineCounts counts;
  for (int g = 1; g < kGlyphCount; ++g) {
    const GlyphOutline outline = Outline(set, metrics, g);
    counts.points += outline.points;
    counts.contours += long(outline.contours.size());
  }
  return counts;
}

}  // namespace convert
