// BDF: read line by line into glyphs placed in one common cell; written with
// one glyph per code, each as wide as its cell (fixed) or its ink (variable).
#include "convert/bdf_format.h"

#include "convert/bitmap_font.h"
#include "convert/family_name.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <map>
#include <sstream>

namespace convert {
namespace {

constexpr size_t kMaxBdfGlyphs = 65536;

class Lines {
 public:
  Lines(const std::string& text, const std::string& name) : text_(text), name_(name) {}

  // The next line split into words; false at the end of the text.
  bool Next(std::vector<std::string>& words) {
    while (at_ < text_.size()) {
      size_t end = text_.find('\n', at_);
      if (end == std::string::npos) end = text_.size();
      line_ = text_.substr(at_, end - at_);
      at_ = end + 1;
      ++number_;
      if (!line_.empty() && line_.back() == '\r') line_.pop_back();
      words.clear();
      std::istringstream split(line_);
      for (std::string word; split >> word;) words.push_back(word);
      if (!words.empty()) return true;
    }
    return false;
  }
  const std::string& Line() const { return line_; }

  [[noreturn]] void Fail(const std::string& what) const {
    throw ConvertError("Die BDF-Datei " + name_ + " ist in Zeile " + std::to_string(number_) + " beschädigt: " + what + ".");
  }

  long Number(const std::vector<std::string>& words, size_t index) const {
    if (index >= words.size()) Fail(words[0] + " braucht mehr Zahlen");
    long value = 0;
    const std::string& word = words[index];
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value < INT_MIN / 4 || value > INT_MAX / 4) {
      Fail("»" + word + "« ist keine Zahl");
    }
    return value;
  }

 private:
  const std::string& text_;
  const std::string& name_;
  std::string line_;
  size_t at_ = 0;
  int number_ = 0;
};

// A property value: the words after the name, a string without its quotes.
std::string PropertyValue(const std::string& line, size_t nameLength) {
  std::string value = line.substr(std::min(line.size(), nameLength));
  value.erase(0, value.find_first_not_of(" \t"));
  value.erase(value.find_last_not_of(" \t") + 1);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    std::string unquoted;
    for (size_t i = 1; i + 1 < value.size(); ++i) {
      unquoted += value[i];
      if (value[i] == '"' && value[i + 1] == '"') ++i;
    }
    return unquoted;
  }
  return value;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void ReadChar(Lines& lines, PlacedGlyph& glyph) {
  std::vector<std::string> words;
  bool hasBox = false, hasBitmap = false;
  while (lines.Next(words)) {
    const std::string& key = words[0];
    if (key == "ENCODING") {
      glyph.encoding = lines.Number(words, 1);
    } else if (key == "DWIDTH") {
      glyph.advance = int(lines.Number(words, 1));
    } else if (key == "BBX") {
      if (hasBitmap) lines.Fail("BBX nach BITMAP");
      glyph.width = int(lines.Number(words, 1));
      glyph.height = int(lines.Number(words, 2));
      glyph.xOffset = int(lines.Number(words, 3));
      glyph.yOffset = int(lines.Number(words, 4));
      if (glyph.width < 0 || glyph.height < 0 || glyph.width > kMaxBitmapSide || glyph.height > kMaxBitmapSide) {
        lines.Fail("die Glyphe ist " + words[1] + " x " + words[2] + " Pixel groß (erlaubt: bis 256)");
      }
      hasBox = true;
    } else if (key == "BITMAP") {
      if (!hasBox) lines.Fail("BITMAP vor BBX");
      hasBitmap = true;
      glyph.pixels.assign(size_t(glyph.width) * glyph.height, 0);
      const size_t digits = (size_t(glyph.width) + 7) / 8 * 2;
      for (int y = 0; y < glyph.height; ++y) {
        if (!lines.Next(words) || words[0] == "ENDCHAR") lines.Fail("der Glyphe fehlen Zeilen");
        const std::string& row = words[0];
        if (row.size() < digits) lines.Fail("die Zeile »" + row + "« ist zu kurz für " + std::to_string(glyph.width) + " Pixel");
        for (char c : row) {
          if (HexDigit(c) < 0) lines.Fail("»" + row + "« ist keine Hexadezimalzahl");
        }
        for (int x = 0; x < glyph.width; ++x) {
          glyph.pixels[size_t(y) * glyph.width + x] = (HexDigit(row[x / 4]) >> (3 - x % 4)) & 1;
        }
      }
    } else if (key == "ENDCHAR") {
      if (glyph.pixels.empty() && hasBox) glyph.pixels.assign(size_t(glyph.width) * glyph.height, 0);
      return;
    }
  }
  lines.Fail("ENDCHAR fehlt");
}

std::string Hex(uint8_t byte) {
  static const char kDigits[] = "0123456789ABCDEF";
  return {kDigits[byte >> 4], kDigits[byte & 15]};
}

}  // namespace

SourceFont ReadBdf(const std::string& text, const std::string& name) {
  Lines lines(text, name);
  std::vector<std::string> words;
  if (!lines.Next(words) || words[0] != "STARTFONT") {
    throw ConvertError("Die Datei " + name + " ist keine BDF-Schrift (sie beginnt nicht mit STARTFONT).");
  }
  BitmapFont font;
  bool ended = false;
  while (!ended && lines.Next(words)) {
    const std::string& key = words[0];
    if (key == "FONTBOUNDINGBOX") {
      BitmapFont::Box box;
      box.width = int(lines.Number(words, 1));
      box.height = int(lines.Number(words, 2));
      box.xOffset = int(lines.Number(words, 3));
      box.yOffset = int(lines.Number(words, 4));
      if (box.width < 0 || box.height < 0 || box.width > kMaxBitmapSide || box.height > kMaxBitmapSide) {
        lines.Fail("die Zellen sind " + words[1] + " x " + words[2] + " Pixel groß (erlaubt: bis 256)");
      }
      font.fontBox = box;
    } else if (key == "STARTPROPERTIES") {
      while (lines.Next(words) && words[0] != "ENDPROPERTIES") {
        font.properties[words[0]] = PropertyValue(lines.Line(), lines.Line().find(words[0]) + words[0].size());
      }
    } else if (key == "STARTCHAR") {
      if (font.glyphs.size() >= kMaxBdfGlyphs) lines.Fail("mehr als 65536 Glyphen");
      font.glyphs.emplace_back();
      ReadChar(lines, font.glyphs.back());
    } else if (key == "ENDFONT") {
      ended = true;
    }
  }
  if (!ended) throw ConvertError("Die BDF-Datei " + name + " ist abgeschnitten (ENDFONT fehlt).");
  return CellFont(font, name);
}

std::string WriteBdf(const GlyphSet& set, const std::string& family, BdfEncoding encoding) {
  const int ascent = Ascent(set);
  const int descent = set.height - ascent;
  const bool unicode = encoding == BdfEncoding::Unicode;
  const int cellWidth = set.variable ? MaxInkWidth(set) : set.width;
  std::vector<int> inkWidths(kGlyphs), advances(kGlyphs);
  long advanceSum = 0;
  for (int code = 0; code < kGlyphs; ++code) {
    inkWidths[code] = InkWidth(set, code);
    if (!set.variable) {
      // The cell, so that box-drawing characters join; the kit's spacing
      // travels in GLYPHRA_SPACING.
      advances[code] = set.width;
    } else {
      // As the kit's renderer moves its pen (a negative step is written as 0).
      advances[code] = inkWidths[code] > 0 ? inkWidths[code] + set.spacing : std::max(0, set.spaceWidth - set.spacing);
    }
    advanceSum += advances[code];
  }
  const long averageWidth = (advanceSum * 10 + kGlyphs / 2) / kGlyphs;
  const std::string spacing = set.variable ? "P" : "C";
  const std::string registry = unicode ? "ISO10646" : "IBM";
  const std::string charset = unicode ? "1" : "CP437";
  const std::string familyName = FamilyName(family);

  std::ostringstream out;
  out << "STARTFONT 2.1\n";
  out << "COMMENT Made by glyphra-convert from a " << (set.variable ? "GL2" : "fixed-width") << " font of the Glyphra kit.\n";
  out << "FONT -Glyphra-" << familyName << "-Medium-R-Normal--" << set.height << "-" << set.height * 10 << "-72-72-"
      << spacing << "-" << averageWidth << "-" << registry << "-" << charset << "\n";
  out << "SIZE " << set.height << " 72 72\n";
  out << "FONTBOUNDINGBOX " << cellWidth << " " << set.height << " 0 " << -descent << "\n";
  std::vector<std::string> properties = {
      "FOUNDRY \"Glyphra\"",
      "FAMILY_NAME \"" + familyName + "\"",
      "WEIGHT_NAME \"Medium\"",
      "SLANT \"R\"",
      "SETWIDTH_NAME \"Normal\"",
      "ADD_STYLE_NAME \"\"",
      "PIXEL_SIZE " + std::to_string(set.height),
      "POINT_SIZE " + std::to_string(set.height * 10),
      "RESOLUTION_X 72",
      "RESOLUTION_Y 72",
      "SPACING \"" + spacing + "\"",
      "AVERAGE_WIDTH " + std::to_string(averageWidth),
      "CHARSET_REGISTRY \"" + registry + "\"",
      "CHARSET_ENCODING \"" + charset + "\"",
      "FONT_ASCENT " + std::to_string(ascent),
      "FONT_DESCENT " + std::to_string(descent),
      "DEFAULT_CHAR 32",
      "GLYPHRA_SPACING " + std::to_string(set.spacing),
  };
  properties.push_back(set.variable ? "GLYPHRA_SPACE_WIDTH " + std::to_string(set.spaceWidth)
                                    : "GLYPHRA_WIDTH " + std::to_string(set.width));
  out << "STARTPROPERTIES " << properties.size() << "\n";
  for (const std::string& property : properties) out << property << "\n";
  out << "ENDPROPERTIES\n";
  out << "CHARS " << kGlyphs << "\n";
  for (int code = 0; code < kGlyphs; ++code) {
    const long encoded = unicode ? long(KitCodePoint(code)) : code;
    char glyphName[16];
    std::snprintf(glyphName, sizeof glyphName, unicode ? "uni%04lX" : "cp437-%03ld", encoded);
    const int boxWidth = set.variable ? std::max(1, inkWidths[code]) : set.width;
    out << "STARTCHAR " << glyphName << "\n";
    out << "ENCODING " << encoded << "\n";
    out << "SWIDTH " << (advances[code] * 1000 + set.height / 2) / set.height << " 0\n";
    out << "DWIDTH " << advances[code] << " 0\n";
    out << "BBX " << boxWidth << " " << set.height << " 0 " << -descent << "\n";
    out << "BITMAP\n";
    for (int r = 0; r < set.height; ++r) out << Hex(set.Row(code, r)) << "\n";
    out << "ENDCHAR\n";
  }
  out << "ENDFONT\n";
  return out.str();
}

}  // namespace convert
