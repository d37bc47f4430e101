// BDF: read line by line into glyphs placed in one common cell; written with
// one glyph per code, each as wide as its cell (fixed) or its ink (variable).
// The reader splits lines into views of the text and reads numbers with
// from_chars: a font of 60000 glyphs has half a million lines.
#include "convert/bdf_format.h"

#include "convert/bitmap_font.h"
#include "convert/family_name.h"
#include "base/outside_text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <map>
#include <sstream>
#include <string_view>

namespace convert {
namespace {

// Turns BDF text into a SourceFont and a SourceFont back into BDF text. Reading goes through a
// line cursor that ReadBdf and ReadChar share, so whichever of them is running takes the next
// line; the collected glyphs then go to CellFont, which fits them into one cell. Writing first
// lists one entry per STARTCHAR, then measures these entries, because the header with its cell and
// average width precedes the glyphs. Input that breaks the format ends in a ConvertError. The
// limit below counts glyphs after repeated ones have been merged.
constexpr size_t kMaxBdfGlyphs = 65536;

using Words = std::vector<std::string_view>;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A forward cursor over the text. Words and lines are views into the caller's string and the name
// is held by reference, so both must outlive this object and the text must not change meanwhile.
class Lines {
 public:
  Lines(const std::string& text, const std::string& name) : text_(text), name_(name) {}

  // The next line that has words, split into them; false at the end of the text.
  bool Next(Words& words) {
    while (at_ < text_.size()) {
      size_t end = text_.find('\n', at_);
      // A last line without a newline counts as a line too; at_ then ends up one past the size,
      // which still stops the loop.
      if (end == std::string_view::npos) end = text_.size();
      line_ = text_.substr(at_, end - at_);
      at_ = end + 1;
      // Blank lines are counted as well, so the number in an error message matches the line in the
      // file.
      ++number_;
      if (!line_.empty() && line_.back() == '\r') line_.remove_suffix(1);
      words.clear();
      for (size_t i = 0; i < line_.size();) {
        while (i < line_.size() && IsSpace(line_[i])) ++i;
        const size_t start = i;
        while (i < line_.size() && !IsSpace(line_[i])) ++i;
        if (i > start) words.push_back(line_.substr(start, i - start));
      }
      if (!words.empty()) return true;
    }
    return false;
  }
  std::string_view Line() const { return line_; }

  [[noreturn]] void Fail(const std::string& what) const {
    throw ConvertError("Die BDF-Datei " + name_ + " ist in Zeile " + std::to_string(number_) + " beschädigt: " + what + ".");
  }

  // Reads the word at `index`, where words[0] is the keyword, so `words` must not be empty. The
  // whole word has to be a number: "12x" fails because from_chars stops before the x. The limit of
  // a quarter of the int range lets callers cast to int and add an offset to a size without
  // overflow.
  long Number(const Words& words, size_t index) const {
    if (index >= words.size()) Fail(outside::Shown(words[0]) + " braucht mehr Zahlen");
    long value = 0;
    const std::string_view word = words[index];
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value < INT_MIN / 4 || value > INT_MAX / 4) {
      Fail(outside::Quoted(word) + " ist keine Zahl");
    }
    return value;
  }

 private:
  std::string_view text_;
  const std::string& name_;
  std::string_view line_;
  size_t at_ = 0;
  int number_ = 0;
};

// A property value: the words after the name, a string without its quotes.
std::string PropertyValue(std::string_view line, size_t nameLength) {
  std::string value(line.substr(std::min(line.size(), nameLength)));
  // For a value of blanks alone the search returns npos and this erases everything; the next line
  // then gets npos + 1 = 0 and leaves the empty string as it is.
  value.erase(0, value.find_first_not_of(" \t"));
  value.erase(value.find_last_not_of(" \t") + 1);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    std::string unquoted;
    // Copies what lies between the outer quotes and turns a doubled quote into one: "a ""b"""
    // becomes a "b".
    for (size_t i = 1; i + 1 < value.size(); ++i) {
      unquoted += value[i];
      if (value[i] == '"' && value[i + 1] == '"') ++i;
    }
    return unquoted;
  }
  return value;
}

// The value of each hexadecimal digit, -1 for every other character.
struct HexDigits {
  int8_t value[256];
  constexpr HexDigits() : value() {
    for (int c = 0; c < 256; ++c) {
      value[c] = c >= '0' && c <= '9'   ? int8_t(c - '0')
                 : c >= 'a' && c <= 'f' ? int8_t(c - 'a' + 10)
                 : c >= 'A' && c <= 'F' ? int8_t(c - 'A' + 10)
                                        : int8_t(-1);
    }
  }
};
constexpr HexDigits kHexDigits;

// The cast keeps bytes from 128 up from becoming a negative index where char is signed.
int HexDigit(char c) { return kHexDigits.value[static_cast<unsigned char>(c)]; }

// Reads the body of one glyph after its STARTCHAR line, up to and including ENDCHAR. `words` is
// the caller's buffer and is overwritten by each line. Keywords not handled here, such as SWIDTH,
// are skipped. On return, a glyph with a BBX has exactly width * height pixels.
void ReadChar(Lines& lines, PlacedGlyph& glyph, Words& words) {
  bool hasBox = false, hasBitmap = false;
  while (lines.Next(words)) {
    const std::string_view key = words[0];
    if (key == "ENCODING") {
      glyph.encoding = lines.Number(words, 1);
    } else if (key == "DWIDTH") {
      glyph.advance = int(lines.Number(words, 1));
    } else if (key == "BBX") {
      // The pixels were already sized by the earlier box; a new one would no longer match them.
      if (hasBitmap) lines.Fail("BBX nach BITMAP");
      glyph.width = int(lines.Number(words, 1));
      glyph.height = int(lines.Number(words, 2));
      glyph.xOffset = int(lines.Number(words, 3));
      glyph.yOffset = int(lines.Number(words, 4));
      // Checked before the sizes are multiplied for the pixel buffer, so a negative or huge side
      // cannot reach the allocation.
      if (glyph.width < 0 || glyph.height < 0 || glyph.width > kMaxBitmapSide || glyph.height > kMaxBitmapSide) {
        lines.Fail("die Glyphe ist " + outside::Shown(words[1]) + " x " + outside::Shown(words[2]) +
                   " Pixel groß (erlaubt: bis 256)");
      }
      hasBox = true;
    } else if (key == "BITMAP") {
      if (!hasBox) lines.Fail("BITMAP vor BBX");
      hasBitmap = true;
      glyph.pixels.assign(size_t(glyph.width) * glyph.height, 0);
      // Rows are padded to whole bytes of two digits each: a width of 9 needs (9 + 7) / 8 * 2 = 4
      // digits. Longer rows are accepted and their surplus digits ignored, though these must be
      // hexadecimal too.
      const size_t digits = (size_t(glyph.width) + 7) / 8 * 2;
      for (int y = 0; y < glyph.height; ++y) {
        if (!lines.Next(words) || words[0] == "ENDCHAR") lines.Fail("der Glyphe fehlen Zeilen");
        const std::string_view row = words[0];
        if (row.size() < digits) {
          lines.Fail("die Zeile " + outside::Quoted(row) + " ist zu kurz für " + std::to_string(glyph.width) + " Pixel");
        }
        for (char c : row) {
          if (HexDigit(c) < 0) lines.Fail(outside::Quoted(row) + " ist keine Hexadezimalzahl");
        }
        uint8_t* pixel = glyph.pixels.data() + size_t(y) * glyph.width;
        // One digit holds four pixels, the highest bit leftmost. With a width of 10, x = 8 takes
        // row[2] and uses its upper two bits for columns 8 and 9; the inner bound drops the
        // padding bits.
        for (int x = 0; x < glyph.width; x += 4) {
          const int nibble = HexDigit(row[size_t(x) / 4]);
          for (int bit = 0; bit < 4 && x + bit < glyph.width; ++bit) pixel[x + bit] = (nibble >> (3 - bit)) & 1;
        }
      }
    } else if (key == "ENDCHAR") {
      // A glyph with a box but no BITMAP becomes blank, so that code indexing pixels by the box
      // stays in range.
      if (glyph.pixels.empty() && hasBox) glyph.pixels.assign(size_t(glyph.width) * glyph.height, 0);
      return;
    }
  }
  lines.Fail("ENDCHAR fehlt");
}

// Compares everything but the encodings, since those are what differs when one glyph is repeated
// for several characters.
bool SameGlyph(const PlacedGlyph& a, const PlacedGlyph& b) {
  return a.width == b.width && a.height == b.height && a.xOffset == b.xOffset && a.yOffset == b.yOffset &&
         a.advance == b.advance && a.pixels == b.pixels;
}

std::string Hex(uint8_t byte) {
  static const char kDigits[] = "0123456789ABCDEF";
  return {kDigits[byte >> 4], kDigits[byte & 15]};
}

}  // namespace

// The first line with words must be STARTFONT, and ENDFONT must be reached, otherwise the text is
// refused as foreign or cut off. Lines after ENDFONT are not read, and unknown keywords are passed
// over.
SourceFont ReadBdf(const std::string& text, const std::string& name) {
  Lines lines(text, name);
  Words words;
  if (!lines.Next(words) || words[0] != "STARTFONT") {
    throw ConvertError("Die Datei " + name + " ist keine BDF-Schrift (sie beginnt nicht mit STARTFONT).");
  }
  BitmapFont font;
  bool ended = false;
  std::string lastName;
  while (!ended && lines.Next(words)) {
    const std::string_view key = words[0];
    if (key == "FONTBOUNDINGBOX") {
      BitmapFont::Box box;
      box.width = int(lines.Number(words, 1));
      box.height = int(lines.Number(words, 2));
      box.xOffset = int(lines.Number(words, 3));
      box.yOffset = int(lines.Number(words, 4));
      if (box.width < 0 || box.height < 0 || box.width > kMaxBitmapSide || box.height > kMaxBitmapSide) {
        lines.Fail("die Zellen sind " + outside::Shown(words[1]) + " x " + outside::Shown(words[2]) +
                   " Pixel groß (erlaubt: bis 256)");
      }
      font.fontBox = box;
    } else if (key == "STARTPROPERTIES") {
      while (lines.Next(words) && words[0] != "ENDPROPERTIES") {
        // words[0] is a view into the line, so the pointer difference is the indentation. In "
        // FONT_ASCENT 14" the value starts at 2 + 11 = 13, and inner blanks of a string survive
        // because the raw line is used rather than the words.
        font.properties[std::string(words[0])] =
            PropertyValue(lines.Line(), size_t(words[0].data() - lines.Line().data()) + words[0].size());
      }
    } else if (key == "CHARS") {
      // The announced count merely reserves memory and is not compared with the glyphs found. The
      // clamp keeps a negative or outsized number from becoming a huge allocation.
      font.glyphs.reserve(size_t(std::clamp(lines.Number(words, 1), 0L, long(kMaxBdfGlyphs))));
    } else if (key == "STARTCHAR") {
      if (font.glyphs.size() >= kMaxBdfGlyphs) lines.Fail("mehr als 65536 Glyphen");
      // Taken before ReadChar, which refills `words`.
      const std::string glyphName = words.size() > 1 ? std::string(words[1]) : "";
      font.glyphs.emplace_back();
      ReadChar(lines, font.glyphs.back(), words);
      // One glyph of several characters is written once for each under one
      // name: the same name and the same glyph again is another character of it.
      if (font.glyphs.size() >= 2 && !glyphName.empty() && glyphName == lastName && SameGlyph(font.glyphs.end()[-2], font.glyphs.back())) {
        // Only the directly preceding glyph is compared. After the merge it is again the last one,
        // so a third or fourth repetition joins it as well.
        font.glyphs.end()[-2].moreEncodings.push_back(font.glyphs.back().encoding);
        font.glyphs.pop_back();
      }
      lastName = glyphName;
    } else if (key == "ENDFONT") {
      ended = true;
    }
  }
  if (!ended) throw ConvertError("Die BDF-Datei " + name + " ist abgeschnitten (ENDFONT fehlt).");
  return CellFont(font, name);
}

namespace {

// One STARTCHAR of a written font: the glyph, its ENCODING, the name.
struct Entry {
  // Points into the font's glyph list, which must stay unchanged while the entries are in use.
  const SourceGlyph* glyph;
  long encoding;
};

// A font without code points gives one entry per glyph under its code. Otherwise the first code
// point is used, or all of them with `everyCodePoint`: a glyph for two characters then gives two
// neighbouring entries.
std::vector<Entry> Entries(const SourceFont& font, bool everyCodePoint) {
  std::vector<Entry> entries;
  for (const SourceGlyph& glyph : font.glyphs) {
    if (!font.unicodeMapped) {
      entries.push_back({&glyph, glyph.code});
      continue;
    }
    // BDF gives a glyph one ENCODING: a glyph of several characters is written once for each.
    for (size_t i = 0; i < glyph.unicode.size() && (i == 0 || everyCodePoint); ++i) entries.push_back({&glyph, long(glyph.unicode[i])});
    // A glyph without a character is still written, with -1 as its ENCODING.
    if (glyph.unicode.empty()) entries.push_back({&glyph, -1});
  }
  return entries;
}

// Packs `width` pixels starting at column `left` into hexadecimal bytes, the leftmost pixel in the
// highest bit. A width of 10 gives two bytes, the last six bits zero. The caller keeps left +
// width within the cell, since pixels are indexed by the cell's width.
std::string HexRow(const SourceFont& font, const SourceGlyph& glyph, int y, int left, int width) {
  std::string row;
  for (int x0 = 0; x0 < width; x0 += 8) {
    uint8_t byte = 0;
    for (int k = 0; k < 8 && x0 + k < width; ++k) {
      if (glyph.pixels[size_t(y) * font.width + left + x0 + k]) byte |= uint8_t(0x80 >> k);
    }
    row += Hex(byte);
  }
  return row;
}

}  // namespace

// `boxWidths`, `advances` and `entries` run in parallel: index i means the same STARTCHAR in all
// three.
std::string WriteBdf(const SourceFont& font, const std::string& family, BdfEncoding encoding, bool everyCodePoint) {
  const int ascent = WholeAscent(font);
  // Taken as the remainder, so that ascent and descent add up to the cell height and -descent is
  // the bottom edge of the boxes.
  const int descent = font.height - ascent;
  const bool unicode = font.unicodeMapped && encoding == BdfEncoding::Unicode;
  const bool variable = font.hints.variable;
  const std::vector<Entry> entries = Entries(font, everyCodePoint);
  std::vector<int> boxWidths, advances;
  long advanceSum = 0;
  int cellWidth = variable ? 1 : font.width;
  for (const Entry& entry : entries) {
    const int ink = InkRight(font, *entry.glyph);
    if (variable) cellWidth = std::max(cellWidth, ink);
    // At least one column, so a glyph without ink still gets a box and bitmap rows.
    boxWidths.push_back(variable ? std::max(1, ink) : font.width);
    // Fixed width: the cell, so that box-drawing characters join; the kit's
    // spacing travels in GLYPHRA_SPACING. Variable: as the pen moves.
    advances.push_back(std::max(0, entry.glyph->advance.value_or(variable ? ink + font.hints.spacing.value_or(1) : font.width)));
    advanceSum += advances.back();
  }
  // In tenths of a pixel, rounded to nearest: advances 8, 8 and 9 give (250 + 1) / 3 = 83. A font
  // without entries gets 0 instead of a division by zero.
  const long averageWidth = entries.empty() ? 0 : (advanceSum * 10 + long(entries.size()) / 2) / long(entries.size());
  const std::string spacing = variable ? "P" : "C";
  const std::string registry = unicode ? "ISO10646" : "IBM";
  const std::string charset = unicode ? "1" : "CP" + std::to_string(font.codePage);
  const std::string familyName = FamilyName(family);

  std::ostringstream out;
  out << "STARTFONT 2.1\n";
  out << "COMMENT Made by glyphra-convert.\n";
  out << "FONT -Glyphra-" << familyName << "-Medium-R-Normal--" << font.height << "-" << font.height * 10 << "-72-72-"
      << spacing << "-" << averageWidth << "-" << registry << "-" << charset << "\n";
  out << "SIZE " << font.height << " 72 72\n";
  // The origin column is the pen's distance from the cell's left edge, so its negative is the
  // box's x offset; CellFont reverses the sign when reading.
  out << "FONTBOUNDINGBOX " << cellWidth << " " << font.height << " " << -font.originColumn << " " << -descent << "\n";
  std::vector<std::string> properties = {
      "FOUNDRY \"Glyphra\"",
      "FAMILY_NAME \"" + familyName + "\"",
      "WEIGHT_NAME \"Medium\"",
      "SLANT \"R\"",
      "SETWIDTH_NAME \"Normal\"",
      "ADD_STYLE_NAME \"\"",
      "PIXEL_SIZE " + std::to_string(font.height),
      "POINT_SIZE " + std::to_string(font.height * 10),
      "RESOLUTION_X 72",
      "RESOLUTION_Y 72",
      "SPACING \"" + spacing + "\"",
      "AVERAGE_WIDTH " + std::to_string(averageWidth),
      "CHARSET_REGISTRY \"" + registry + "\"",
      "CHARSET_ENCODING \"" + charset + "\"",
      "FONT_ASCENT " + std::to_string(ascent),
      "FONT_DESCENT " + std::to_string(descent),
      "DEFAULT_CHAR 32",
  };
  // CellFont reads these back: the width lets it cut blank columns on the right, and the spacing
  // replaces the guess from the advances.
  if (font.hints.spacing) {
    properties.push_back("GLYPHRA_SPACING " + std::to_string(*font.hints.spacing));
    properties.push_back(variable ? "GLYPHRA_SPACE_WIDTH " + std::to_string(font.hints.spaceWidth.value_or(font.width))
                                  : "GLYPHRA_WIDTH " + std::to_string(font.width));
  }
  // The lines are collected first because their number, which depends on the optional ones, has to
  // precede them.
  out << "STARTPROPERTIES " << properties.size() << "\n";
  for (const std::string& property : properties) out << property << "\n";
  out << "ENDPROPERTIES\n";
  out << "CHARS " << entries.size() << "\n";
  for (size_t i = 0; i < entries.size(); ++i) {
    const SourceGlyph& glyph = *entries[i].glyph;
    // A font with code points written in its code page uses the glyph's code instead of the code
    // point in the entry.
    const long encoded = unicode || !font.unicodeMapped ? entries[i].encoding : glyph.code;
    // Every character of one glyph under the name of its first.
    const long named = unicode && !glyph.unicode.empty() ? long(glyph.unicode[0]) : encoded;
    char glyphName[40];
    // Without a usable number the index keeps the names distinct, so that ReadBdf does not merge
    // equal neighbours by name.
    if (named < 0) {
      std::snprintf(glyphName, sizeof glyphName, "glyph%zu", i);
    } else {
      // Code point 0x41 gives uni0041, code 65 in code page 437 gives cp437-065. The temporary
      // format string lives until snprintf returns.
      std::snprintf(glyphName, sizeof glyphName, unicode ? "uni%04lX" : ("cp" + std::to_string(font.codePage) + "-%03ld").c_str(), named);
    }
    out << "STARTCHAR " << glyphName << "\n";
    out << "ENCODING " << encoded << "\n";
    // The advance in thousandths of the font's height, rounded: 8 pixels at height 16 give (8000 +
    // 8) / 16 = 500.
    out << "SWIDTH " << (advances[i] * 1000 + font.height / 2) / font.height << " 0\n";
    out << "DWIDTH " << advances[i] << " 0\n";
    out << "BBX " << boxWidths[i] << " " << font.height << " " << -font.originColumn << " " << -descent << "\n";
    out << "BITMAP\n";
    // Each box spans the full cell height and starts at the cell's left edge, hence row 0 onward
    // and column 0.
    for (int r = 0; r < font.height; ++r) out << HexRow(font, glyph, r, 0, boxWidths[i]) << "\n";
    out << "ENDCHAR\n";
  }
  out << "ENDFONT\n";
  return out.str();
}

// Converts the kit's glyph set to a whole font first, then writes each glyph once, under its first
// code point where it has any.
std::string WriteBdf(const GlyphSet& set, const std::string& family, BdfEncoding encoding) {
  return WriteBdf(KitAsWhole(set, false), family, encoding, false);
}

}  // namespace convert
