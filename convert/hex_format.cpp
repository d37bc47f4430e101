// Unifont .hex through the placed glyphs of X11 fonts.
#include "convert/hex_format.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "convert/bitmap_font.h"
#include "convert/charset.h"
#include "convert/code_page.h"

namespace convert {
namespace {

// Turns Unifont text into a BitmapFont of placed glyphs, which CellFont makes a font of one cell,
// and writes a font of 16 rows back as sorted lines. Reading goes line by line and stops with a
// ConvertError at the first damaged one. Writing first settles a width for each glyph and gathers
// pairs of code point and glyph index, then sorts them and prints. A kit set is made a whole font
// first and takes the same way out.
constexpr int kHexRows = 16;
// Leaves 16 - 2 = 14 rows above the baseline. The font box and each glyph's yOffset must both use
// it, or the glyphs would shift within the cell.
constexpr int kHexDescent = 2;
// As many as there are code points from 0 to 10FFFF; it bounds memory when a file repeats its
// codes.
constexpr size_t kMaxHexGlyphs = 0x110000;

// Gives -1 for anything else, so callers must test the sign before they shift or add the digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

SourceFont ReadHex(const std::string& text, const std::string& name, bool whole) {
  BitmapFont font;
  font.properties = {{"CHARSET_REGISTRY", "ISO10646"}, {"CHARSET_ENCODING", "1"}, {"SPACING", "C"}, {"FONT_ASCENT", std::to_string(kHexRows - kHexDescent)}, {"FONT_DESCENT", std::to_string(kHexDescent)}};
  // Every glyph's box is the cell, at least 8 columns wide, so a blank left
  // column stays; the advance is the box, so no spacing is left over.
  font.fontBox = BitmapFont::Box{8, kHexRows, 0, -kHexDescent};
  font.boxesInCell = true;
  size_t at = 0;
  int lineNumber = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    // Counted before blank lines are skipped, so that the number in a message is the line's place
    // in the file.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    auto fail = [&](const std::string& what) {
      throw ConvertError("Die Unifont-Datei " + name + " ist in Zeile " + std::to_string(lineNumber) + " beschädigt: " +
                         what + ".");
    };
    const size_t colon = line.find(':');
    // `fail` throws, so the code after each such check can rely on it.
    if (colon == std::string::npos || colon == 0 || colon > 8) fail("»Code:Bitmap« erwartet");
    long codePoint = 0;
    for (size_t i = 0; i < colon; ++i) {
      const int digit = HexDigit(line[i]);
      if (digit < 0) fail("der Code ist keine Hexadezimalzahl");
      codePoint = codePoint * 16 + digit;
    }
    const std::string bits = line.substr(colon + 1);
    // 32 digits are 8 columns, 128 are 32. 48 digits leave a remainder of 16 and are refused, so
    // the division below is exact.
    if (bits.empty() || bits.size() % (kHexRows * 2) != 0 || bits.size() > size_t(kHexRows) * 8) {
      fail("die Bitmap hat " + std::to_string(bits.size()) + " Ziffern (erlaubt: 32, 64, 96 oder 128)");
    }
    if (codePoint > 0x10FFFF) fail("der Code ist größer als 10FFFF");
    if (font.glyphs.size() >= kMaxHexGlyphs) fail("zu viele Glyphen");
    PlacedGlyph glyph;
    glyph.encoding = codePoint;
    glyph.width = int(bits.size() / (kHexRows * 2)) * 8;
    glyph.height = kHexRows;
    glyph.yOffset = -kHexDescent;
    glyph.advance = glyph.width;
    glyph.pixels.assign(size_t(glyph.width) * kHexRows, 0);
    const size_t digitsPerRow = size_t(glyph.width) / 4;
    for (int y = 0; y < kHexRows; ++y) {
      for (int x = 0; x < glyph.width; ++x) {
        // At 16 columns a row has 4 digits: pixel x = 5 of row 1 is in digit 4 + 1 = 5, at bit 3 -
        // 1 = 2.
        const int digit = HexDigit(bits[y * digitsPerRow + x / 4]);
        if (digit < 0) fail("die Bitmap ist keine Hexadezimalzahl");
        glyph.pixels[size_t(y) * glyph.width + x] = (digit >> (3 - x % 4)) & 1;
      }
    }
    // Skipped only after its bitmap was checked: a damaged line fails even if its glyph would be
    // left out.
    if (!whole && IsControlPicture(codePoint, glyph.width)) continue;
    font.glyphs.push_back(std::move(glyph));
  }
  if (font.glyphs.empty()) throw ConvertError("Die Unifont-Datei " + name + " enthält keine Glyphe.");
  return CellFont(font, name);
}

std::string WriteHex(const SourceFont& font, bool everyCodePoint) {
  if (font.height != kHexRows) {
    throw ConvertError("Unifont-Dateien haben Glyphen von 16 Zeilen; diese Schrift hat " + std::to_string(font.height) + ".");
  }
  // Each glyph 8 or 16 pixels wide (24, 32): its own advance where that is
  // one of them and holds its ink, else the least that holds the ink.
  std::vector<std::pair<char32_t, size_t>> byCodePoint;
  // One entry for every glyph, also for those that get no line, since the output looks widths up
  // by glyph index.
  std::vector<int> widths;
  for (size_t g = 0; g < font.glyphs.size(); ++g) {
    const SourceGlyph& glyph = font.glyphs[g];
    const int ink = InkRight(font, glyph);
    if (ink > 32) {
      throw ConvertError("Unifont-Dateien haben Glyphen von höchstens 32 Pixeln Breite; eine Glyphe hier hat " +
                         std::to_string(ink) + ".");
    }
    const int advance = glyph.advance.value_or(0);
    // With ink 10, an advance of 16 stays, while 12 (no multiple of 8) and 8 (too narrow) both
    // become (10 + 7) / 8 * 8 = 16. A blank glyph without an advance gets 8.
    widths.push_back(advance % 8 == 0 && advance >= std::max(8, ink) && advance <= 32 ? advance : std::max(8, (ink + 7) / 8 * 8));
    if (!font.unicodeMapped) {
      const CodePage& page = CodePage::Get(font.codePage);
      if (glyph.code >= 0 && glyph.code < kGlyphs) byCodePoint.emplace_back(page.CodePoint(int(glyph.code)), g);
      continue;
    }
    // A glyph without code points gets no line.
    for (size_t i = 0; i < glyph.unicode.size() && (i == 0 || everyCodePoint); ++i) byCodePoint.emplace_back(glyph.unicode[i], g);
  }
  // Pairs with equal code points are ordered by glyph index, which lets the loop below keep the
  // first glyph by comparing neighbours only.
  std::sort(byCodePoint.begin(), byCodePoint.end());
  std::string out;
  char32_t last = kNoCodePoint;
  for (const auto& [codePoint, g] : byCodePoint) {
    if (codePoint == last || codePoint > 0x10FFFF) continue;  // one line a code point: the first glyph
    last = codePoint;
    char text[16];
    std::snprintf(text, sizeof text, "%04X:", unsigned(codePoint));
    out += text;
    const SourceGlyph& glyph = font.glyphs[g];
    for (int r = 0; r < kHexRows; ++r) {
      for (int x0 = 0; x0 < widths[g]; x0 += 4) {
        int digit = 0;
        for (int k = 0; k < 4; ++k) {
          const int x = x0 + k;
          // Columns past the cell are blank: a cell 6 wide is written as 8, its last two bits 0.
          if (x < font.width && glyph.pixels[size_t(r) * font.width + x]) digit |= 8 >> k;
        }
        out += "0123456789ABCDEF"[digit];
      }
    }
    out += '\n';
  }
  return out;
}

std::string WriteHex(const GlyphSet& set) { return WriteHex(KitAsWhole(set, false), false); }

}  // namespace convert
