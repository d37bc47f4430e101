// C headers: arrays of bytes with comments a person reads.
#include "convert/c_header.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/cp437.h"
#include "convert/code_page.h"

namespace convert {
namespace {

// Answers false outside the cell, so callers may ask for the padding bits at the end of a row.
bool Ink(const SourceFont& font, const SourceGlyph& glyph, int x, int y) {
  return x >= 0 && y >= 0 && x < font.width && y < font.height && glyph.pixels[size_t(y) * font.width + x] != 0;
}

// The character a glyph stands for, where a comment can show it: no control
// characters, no marks that turn the direction of text.
std::string Shown(char32_t cp) {
  // Leaves out U+2000 to U+206F as a whole, which holds most direction marks, and U+061C, the
  // Arabic one. Surrogates have no valid UTF-8 form.
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= 0x2000 && cp <= 0x206F) || cp == 0x061C || cp > 0x10FFFF ||
      (cp >= 0xD800 && cp <= 0xDFFF)) {
    return "";
  }
  // The quotes also keep a shown '*' or '/' from joining its neighbour into the end of the C
  // comment.
  std::string text = " '";
  machine::AppendUtf8(text, cp);
  return text + "'";
}

// "code 65, U+0041 'A'": what a glyph is, for its comment.
std::string GlyphTitle(const SourceFont& font, const SourceGlyph& glyph, size_t index) {
  // The longest text, a 20-digit index with an eight-digit code point, takes 38 characters and the
  // closing zero.
  char text[48];
  if (!font.unicodeMapped) {
    std::snprintf(text, sizeof text, "code %ld", glyph.code);
    const CodePage& page = CodePage::Get(font.codePage);
    return text + (glyph.code >= 0 && glyph.code < 256 ? Shown(page.CodePoint(int(glyph.code))) : std::string());
  }
  if (glyph.unicode.empty()) {
    std::snprintf(text, sizeof text, "glyph %zu", index);
    return text;
  }
  std::snprintf(text, sizeof text, "glyph %zu, U+%04X", index, unsigned(glyph.unicode[0]));
  return text + Shown(glyph.unicode[0]);
}

// Takes only the first code point of a glyph that has several; -1 means none, which WriteCHeader
// writes as 0xFFFFFFFF, above all of Unicode.
long CodeOf(const SourceFont& font, const SourceGlyph& glyph) {
  if (!font.unicodeMapped) return glyph.code;
  return glyph.unicode.empty() ? -1 : long(glyph.unicode[0]);
}

// The same rule as in WriteBmFont: the glyph's own advance, else its ink plus spacing (1 by
// default) in a variable font, or the cell width plus spacing (0 by default) in a fixed one.
int Advance(const SourceFont& font, const SourceGlyph& glyph) {
  return std::max(0, glyph.advance.value_or(font.hints.variable ? InkRight(font, glyph) + font.hints.spacing.value_or(1)
                                                                : font.width + font.hints.spacing.value_or(0)));
}

std::string Hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

}  // namespace

// 8x16-bold becomes font_8x16_bold, and an empty name font_. The casts are needed because isalnum
// and isdigit are undefined for negative char values.
std::string CIdentifier(const std::string& name) {
  std::string id;
  for (char c : name) id += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  if (id.empty() || std::isdigit(static_cast<unsigned char>(id[0]))) id = "font_" + id;
  return id;
}

// The arrays share one index: entry g of the codes, the bitmap and, in a variable font, the widths
// belongs to glyph g, so none may skip a glyph. Their names start with the identifier, which lets
// headers of differently named fonts be included together.
std::string WriteCHeader(const SourceFont& font, const std::string& name) {
  const std::string id = CIdentifier(name);
  // Rounds up to whole bytes: 8 pixels take 1 byte, 9 take 2.
  const int bytesPerRow = (font.width + 7) / 8;
  const size_t count = font.glyphs.size();
  std::string out = "/* " + id + ": " + std::to_string(count) + " glyphs of " + std::to_string(font.width) + " x " +
                    std::to_string(font.height) +
                    " pixels, made by glyphra-convert.\n"
                    "   A row is BYTES_PER_ROW bytes, the leftmost pixel in the highest bit of the first. */\n";
  out += "#ifndef " + id + "_FONT_H\n#define " + id + "_FONT_H\n\n";
  out += "enum { " + id + "_glyphs = " + std::to_string(count) + ", " + id + "_height = " + std::to_string(font.height) +
         ", " + id + "_bytes_per_row = " + std::to_string(bytesPerRow);
  // A variable font has no single width; it gets the array of widths below instead.
  if (!font.hints.variable) out += ", " + id + "_width = " + std::to_string(font.width);
  out += ", " + id + "_ascent = " + std::to_string(WholeAscent(font)) + " };\n\n";
  if (font.hints.variable) {
    out += "/* How far the pen moves after each glyph, in pixels. */\n";
    out += "static const unsigned char " + id + "_widths[" + std::to_string(count) + "] = {";
    for (size_t g = 0; g < count; ++g) out += (g % 16 == 0 ? "\n  " : " ") + std::to_string(Advance(font, font.glyphs[g])) + ",";
    out += "\n};\n\n";
  }
  out += "/* The character of each glyph: " + std::string(font.unicodeMapped ? "its Unicode code point" : "its code") + ". */\n";
  out += "static const unsigned long " + id + "_codes[" + std::to_string(count) + "] = {";
  for (size_t g = 0; g < count; ++g) {
    const long code = CodeOf(font, font.glyphs[g]);
    out += (g % 8 == 0 ? "\n  " : " ") + std::string(code < 0 ? "0xFFFFFFFFUL" : Hex(unsigned(code)) + "UL") + ",";
  }
  out += "\n};\n\n";
  out += "static const unsigned char " + id + "_bitmap[" + std::to_string(count) + "][" + std::to_string(font.height) + "][" +
         std::to_string(bytesPerRow) + "] = {\n";
  for (size_t g = 0; g < count; ++g) {
    const SourceGlyph& glyph = font.glyphs[g];
    out += "  /* " + GlyphTitle(font, glyph, g) + "\n";
    for (int y = 0; y < font.height; ++y) {
      out += "     ";
      for (int x = 0; x < font.width; ++x) out += Ink(font, glyph, x, y) ? '#' : '.';
      out += "\n";
    }
    out += "  */\n  {";
    for (int y = 0; y < font.height; ++y) {
      out += y == 0 ? "{" : ", {";
      for (int b = 0; b < bytesPerRow; ++b) {
        unsigned byte = 0;
        for (int k = 0; k < 8; ++k) {
          // Column 0 is bit 0x80: a row 6 wide with ink in columns 0 and 5 gives 0x80 | 0x04 =
          // 0x84. Bits past the width stay 0.
          if (Ink(font, glyph, b * 8 + k, y)) byte |= 0x80u >> k;
        }
        out += (b ? ", " : "") + Hex(byte);
      }
      out += "}";
    }
    out += g + 1 < count ? "},\n" : "}\n";
  }
  out += "};\n\n#endif\n";
  return out;
}

// Works by glyph.code, even in a font mapped to Unicode. It finds the range of codes, then gives
// each code in it one entry and appends its packed ink to the bitmap, with offset linking the two.
std::string WriteGfx(const SourceFont& font, const std::string& name) {
  const std::string id = CIdentifier(name);
  const int ascent = WholeAscent(font);
  std::string bitmap, glyphs;
  size_t offset = 0;
  long first = -1, last = -1;
  for (const SourceGlyph& glyph : font.glyphs) {
    const long code = glyph.code;
    if (code < 0 || code > 0xFFFF) continue;
    // first comes from the first usable glyph and last from the last one in the font's order, so
    // the range relies on glyphs in ascending order of code.
    if (first < 0) first = code;
    last = code;
  }
  if (first < 0) throw ConvertError("Die Schrift hat keine Glyphe mit einem Code für das GFX-Format.");
  // GFX finds a glyph at index code - first, so codes without a glyph need an entry too; they stay
  // nullptr here. Codes 32 to 126 make 95 entries.
  std::vector<const SourceGlyph*> byCode(size_t(last - first + 1), nullptr);
  for (const SourceGlyph& glyph : font.glyphs) {
    // Of several glyphs with one code the first is kept.
    if (glyph.code >= first && glyph.code <= last && byCode[size_t(glyph.code - first)] == nullptr) byCode[size_t(glyph.code - first)] = &glyph;
  }
  if (offset > 0xFFFF) throw ConvertError("Die Schrift ist für das GFX-Format zu groß.");
  for (size_t i = 0; i < byCode.size(); ++i) {
    const SourceGlyph* glyph = byCode[i];
    // The ink's box: GFX keeps only it, placed from the pen on the baseline.
    int left = font.width, right = 0, top = font.height, bottom = 0;
    // The box starts inside out, left at the width and right at 0, so a glyph without ink, or none
    // at all, leaves right <= left and counts as blank.
    for (int y = 0; glyph != nullptr && y < font.height; ++y) {
      for (int x = 0; x < font.width; ++x) {
        if (!Ink(font, *glyph, x, y)) continue;
        left = std::min(left, x);
        right = std::max(right, x + 1);
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
      }
    }
    const bool blank = right <= left;
    const int width = blank ? 0 : right - left, height = blank ? 0 : bottom - top;
    // GFXglyph holds the advance in one unsigned byte, hence the cap. A code without a glyph does
    // not move the pen.
    const int advance = glyph == nullptr ? 0 : std::min(255, Advance(font, *glyph));
    // The offset has 16 bits in GFXglyph; the check includes this glyph's own bytes, before they
    // are added.
    if (offset + (size_t(width) * height + 7) / 8 > 0xFFFF) throw ConvertError("Die Schrift ist für das GFX-Format zu groß.");
    const long code = long(first) + long(i);
    char entry[96];
    // GFX counts y downwards from the baseline: ink that starts in row 3 under an ascent of 12
    // gets -9. The comment opened here is closed after the shown character.
    std::snprintf(entry, sizeof entry, "  {%5zu, %2d, %2d, %2d, %3d, %3d}, /* 0x%02lX", offset, width, height, advance,
                  blank ? 0 : left - font.originColumn, blank ? 0 : top - ascent, code);
    const std::string shown = code < 256 ? Shown(CodePage::Get(font.codePage).CodePoint(int(code))) : std::string();
    glyphs += std::string(entry) + shown + " */\n";
    // The box's pixels one after the other, eight to a byte, the first in the highest bit.
    int bits = 0;
    unsigned byte = 0;
    std::string bytes;
    for (int y = top; !blank && y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        // The loops do not run for a blank entry, so glyph is not null here.
        byte = (byte << 1) | (Ink(font, *glyph, x, y) ? 1u : 0u);
        if (++bits == 8) {
          bytes += Hex(byte) + ", ";
          bits = 0;
          byte = 0;
        }
      }
    }
    // Moves the remaining pixels up to the high bits: a 3 x 3 box has 9 pixels, and the last one
    // becomes bit 0x80 of a second byte.
    if (bits > 0) bytes += Hex(byte << (8 - bits)) + ", ";
    // Must match the bytes just written, as each glyph starts on a new byte: 9 pixels add 2, a
    // blank glyph 0.
    offset += (size_t(width) * height + 7) / 8;
    if (!bytes.empty()) bitmap += "  " + bytes + "\n";
  }
  std::string out = "/* " + id + ": a GFX font of Arduino display libraries, codes " + Hex(unsigned(first)) + " to " +
                    Hex(unsigned(last)) + ", " + std::to_string(font.height) +
                    " pixels a line, made by glyphra-convert.\n"
                    "   Include it after the GFXglyph and GFXfont types (gfxfont.h). */\n";
  // An empty PROGMEM lets the header compile where the platform does not define it.
  out += "#ifndef " + id + "_GFX_H\n#define " + id + "_GFX_H\n\n#ifndef PROGMEM\n#define PROGMEM\n#endif\n\n";
  // With blank glyphs only there are no bytes, and C99 allows no empty initialiser, so one zero
  // byte stands in.
  out += "static const unsigned char " + id + "Bitmaps[] PROGMEM = {\n" + (bitmap.empty() ? "  0x00,\n" : bitmap) + "};\n\n";
  out += "/* bitmap offset, width, height, x advance, x offset, y offset */\n";
  out += "static const GFXglyph " + id + "Glyphs[] PROGMEM = {\n" + glyphs + "};\n\n";
  // The casts drop const because the pointers in GFXfont are not const. The last value is the
  // distance from line to line.
  out += "static const GFXfont " + id + " PROGMEM = {(uint8_t *)" + id + "Bitmaps, (GFXglyph *)" + id + "Glyphs, " +
         Hex(unsigned(first)) + ", " + Hex(unsigned(last)) + ", " + std::to_string(font.height) + "};\n\n#endif\n";
  return out;
}

}  // namespace convert
