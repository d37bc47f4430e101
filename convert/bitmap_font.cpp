// Placed glyphs into one common cell around their baseline.
#include "convert/bitmap_font.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "convert/charset.h"

namespace convert {
namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Property(const BitmapFont& font, const std::string& key) {
  auto found = font.properties.find(key);
  return found == font.properties.end() ? std::string() : found->second;
}

std::optional<int> IntProperty(const BitmapFont& font, const std::string& key, int low, int high) {
  const std::string text = Property(font, key);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// The most frequent value, or `fallback` when there is none.
int MostFrequent(const std::vector<int>& values, int fallback) {
  std::map<int, int> counts;
  for (int v : values) ++counts[v];
  int best = fallback, bestCount = 0;
  for (const auto& [value, count] : counts) {
    if (count > bestCount) {
      best = value;
      bestCount = count;
    }
  }
  return best;
}

// Cuts the cells to `width` columns if no glyph has ink right of them.
void NarrowBlankColumns(SourceFont& font, int width) {
  for (const SourceGlyph& glyph : font.glyphs) {
    for (int y = 0; y < font.height; ++y) {
      for (int x = width; x < font.width; ++x) {
        if (glyph.pixels[size_t(y) * font.width + x]) return;
      }
    }
  }
  for (SourceGlyph& glyph : font.glyphs) {
    std::vector<uint8_t> narrow(size_t(width) * font.height);
    for (int y = 0; y < font.height; ++y) {
      std::copy_n(glyph.pixels.begin() + long(y) * font.width, width, narrow.begin() + long(y) * width);
    }
    glyph.pixels = std::move(narrow);
  }
  font.width = width;
}

// The common cell in font coordinates (x right of the pen, y up from the
// baseline): the font box, the line's ascent and descent, every glyph's ink.
struct Bounds {
  long left = LONG_MAX, right = LONG_MIN, bottom = LONG_MAX, top = LONG_MIN;
  void CoverRows(long y0, long y1) {
    bottom = std::min(bottom, y0);
    top = std::max(top, y1);
  }
  void Cover(long x0, long x1, long y0, long y1) {
    left = std::min(left, x0);
    right = std::max(right, x1);
    CoverRows(y0, y1);
  }
};

Bounds CellBounds(const BitmapFont& bitmap, const std::string& name) {
  Bounds cell;
  if (bitmap.fontBox) {
    const BitmapFont::Box& box = *bitmap.fontBox;
    cell.Cover(box.xOffset, box.xOffset + box.width, box.yOffset, box.yOffset + box.height);
  }
  const std::optional<int> ascent = IntProperty(bitmap, "FONT_ASCENT", -kMaxBitmapSide, kMaxBitmapSide);
  const std::optional<int> descent = IntProperty(bitmap, "FONT_DESCENT", -kMaxBitmapSide, kMaxBitmapSide);
  if (ascent && descent && *ascent + *descent > 0) cell.CoverRows(-*descent, *ascent);
  for (const PlacedGlyph& glyph : bitmap.glyphs) {
    if (bitmap.boxesInCell && glyph.width > 0 && glyph.height > 0) {
      cell.Cover(glyph.xOffset, glyph.xOffset + glyph.width, glyph.yOffset, glyph.yOffset + glyph.height);
      continue;
    }
    for (int y = 0; y < glyph.height; ++y) {
      for (int x = 0; x < glyph.width; ++x) {
        if (!glyph.pixels[size_t(y) * glyph.width + x]) continue;
        const long px = glyph.xOffset + x, py = glyph.yOffset + glyph.height - 1 - y;
        cell.Cover(px, px + 1, py, py + 1);
      }
    }
  }
  if (cell.right <= cell.left || cell.top <= cell.bottom) {
    throw ConvertError("Die Schrift " + name + " ist leer: keine ihrer Glyphen hat ein gesetztes Pixel, und sie gibt " +
                       "keine Zeilenhöhe an. Es gibt nichts umzuwandeln; ist es die richtige Datei?");
  }
  if (cell.right - cell.left > kMaxBitmapSide || cell.top - cell.bottom > kMaxBitmapSide) {
    throw ConvertError("Die Glyphen der Schrift " + name + " reichen über mehr als 256 x 256 Pixel.");
  }
  return cell;
}

// The code points (or the code, by position) of a glyph's encodings.
void Encode(const PlacedGlyph& raw, const Charset& charset, bool defaultAtNul, SourceGlyph& glyph) {
  std::vector<long> encodings = {raw.encoding};
  encodings.insert(encodings.end(), raw.moreEncodings.begin(), raw.moreEncodings.end());
  for (long encoding : encodings) {
    if (defaultAtNul && encoding == 0 && charset.kind != Charset::Kind::Position) continue;
    switch (charset.kind) {
      case Charset::Kind::Position:
        if (glyph.code < 0) glyph.code = encoding;
        break;
      case Charset::Kind::Unicode:
        if (encoding >= 0 && encoding <= 0x10FFFF) glyph.unicode.push_back(char32_t(encoding));
        break;
      case Charset::Kind::EightBit:
        if (encoding >= 0 && encoding < 256 && charset.codePoints[encoding] != kNoCodePoint) {
          glyph.unicode.push_back(charset.codePoints[encoding]);
          if (charset.standIns[encoding]) glyph.standIn = true;
        }
        break;
    }
  }
}

// The kit's header values: from the GLYPHRA_ properties, else from the
// advances (`advances` and `rightGaps` of the glyphs with ink).
void FindHints(const BitmapFont& bitmap, const std::vector<int>& advances, const std::vector<int>& rightGaps,
               std::optional<int> spaceAdvance, SourceFont& font) {
  const std::string spacing = Upper(Property(bitmap, "SPACING"));
  font.hints.variable = spacing == "P";
  font.hints.spacing = IntProperty(bitmap, "GLYPHRA_SPACING", 0, 255);
  font.hints.spaceWidth = IntProperty(bitmap, "GLYPHRA_SPACE_WIDTH", 0, 255);
  if (!font.hints.spacing && !advances.empty()) {
    // The blank columns that the advance leaves after the cell (fixed) or the ink (proportional).
    const int gap = font.hints.variable ? MostFrequent(rightGaps, 1) : MostFrequent(advances, 0) - font.width;
    font.hints.spacing = std::clamp(gap, 0, 255);
  }
  if (!font.hints.spaceWidth && font.hints.variable && spaceAdvance) {
    font.hints.spaceWidth = std::clamp(*spaceAdvance + font.hints.spacing.value_or(1), 0, 255);
  }
}

}  // namespace

SourceFont CellFont(const BitmapFont& bitmap, const std::string& name) {
  const Charset charset = FindCharset(Property(bitmap, "CHARSET_REGISTRY"), Property(bitmap, "CHARSET_ENCODING"), name);
  const Bounds cell = CellBounds(bitmap, name);

  SourceFont font;
  font.width = int(cell.right - cell.left);
  font.height = int(cell.top - cell.bottom);
  font.ascent = int(std::clamp(cell.top, 0L, long(font.height)));
  font.originColumn = int(-cell.left);
  CheckPixelBudget(bitmap.glyphs.size(), font.width, font.height, name);
  font.unicodeMapped = charset.kind != Charset::Kind::Position;
  std::vector<int> advances, rightGaps;
  std::optional<int> spaceAdvance;
  // X11 fonts draw their default character, the stand-in for one they lack, at
  // 0: read by character it is no NUL, which a DOS screen shows blank.
  const bool defaultAtNul = IntProperty(bitmap, "DEFAULT_CHAR", 0, 0).has_value();
  for (const PlacedGlyph& raw : bitmap.glyphs) {
    SourceGlyph glyph;
    Encode(raw, charset, defaultAtNul, glyph);
    glyph.advance = raw.advance;
    glyph.pixels.assign(size_t(font.width) * font.height, 0);
    int inkRight = 0;
    for (int y = 0; y < raw.height; ++y) {
      for (int x = 0; x < raw.width; ++x) {
        if (!raw.pixels[size_t(y) * raw.width + x]) continue;
        const long cellX = raw.xOffset + x - cell.left, cellY = cell.top - raw.yOffset - raw.height + y;
        glyph.pixels[size_t(cellY) * font.width + cellX] = 1;
        inkRight = std::max(inkRight, raw.xOffset + x + 1);
      }
    }
    if (raw.advance && inkRight > 0) {
      advances.push_back(*raw.advance);
      rightGaps.push_back(*raw.advance - inkRight);
    }
    const bool isSpace = charset.kind == Charset::Kind::Position ? raw.encoding == 32
                                                                 : !glyph.unicode.empty() && glyph.unicode[0] == U' ';
    if (isSpace && raw.advance) spaceAdvance = *raw.advance;
    // A font read by position holds one code a glyph: a glyph of several codes is copied.
    if (charset.kind == Charset::Kind::Position) {
      for (long encoding : raw.moreEncodings) {
        font.glyphs.push_back(glyph);
        font.glyphs.back().code = encoding;
      }
    }
    font.glyphs.push_back(std::move(glyph));
  }

  // X11 pads the glyphs of a character-cell font to their advance; the kit's
  // width, where the font names it, takes back the blank columns on the right.
  const std::optional<int> kitWidth = IntProperty(bitmap, "GLYPHRA_WIDTH", 1, 255);
  if (kitWidth && font.originColumn == 0 && *kitWidth < font.width) NarrowBlankColumns(font, *kitWidth);
  FindHints(bitmap, advances, rightGaps, spaceAdvance, font);
  font.copyright = Property(bitmap, "COPYRIGHT");
  font.license = Property(bitmap, "LICENSE");
  for (const char* key : {"FAMILY_NAME", "WEIGHT_NAME", "SLANT"}) {
    const std::string value = Property(bitmap, key);
    if (!value.empty()) font.face += (font.face.empty() ? "" : " ") + value;
  }
  return font;
}

}  // namespace convert
