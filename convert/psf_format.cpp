// PSF1 and PSF2: header, glyph bitmaps (rows padded to whole bytes, bit 7
// leftmost), then the Unicode table.
#include "convert/psf_format.h"

#include <algorithm>

#include "base/cp437.h"

namespace convert {
namespace {

// Held as unsigned char because values such as 0xb5 do not fit a signed char; the comparisons cast
// them to const char* instead.
constexpr unsigned char kPsf1Magic[] = {0x36, 0x04};
constexpr unsigned char kPsf2Magic[] = {0x72, 0xb5, 0x4a, 0x86};
constexpr int kPsf1Mode512 = 0x01;
constexpr int kPsf1ModeHasTable = 0x02;
constexpr int kPsf1ModeHasSequences = 0x04;
constexpr uint32_t kPsf2HasTable = 0x01;
// These limits also bound the arithmetic in ReadPsf2: a glyph of 256 x 256 pixels takes 256 * 32 =
// 8192 bytes, and 65536 of those make 2^29, which still fits 32 bits.
constexpr uint32_t kMaxPsfGlyphs = 65536;
constexpr uint32_t kMaxPsfSide = 256;

// Starts at the highest byte and shifts down to the lowest, so 20 00 00 00 gives 32. The cast to
// unsigned char keeps bytes from 0x80 up from being sign-extended. Callers must have checked that
// four bytes follow `at`.
uint32_t Le32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

void PutLe32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += char((value >> (8 * i)) & 0xff);
}

// Glyph bitmaps of `count` glyphs, `rowBytes` bytes a row, from `at`.
void ReadBitmaps(SourceFont& font, const std::string& bytes, size_t at, uint32_t count) {
  // Rounds up to whole bytes: 8 pixels take 1 byte a row, 9 take 2.
  const size_t rowBytes = (size_t(font.width) + 7) / 8;
  font.glyphs.resize(count);
  for (uint32_t g = 0; g < count; ++g) {
    SourceGlyph& glyph = font.glyphs[g];
    glyph.code = g;
    // In memory a glyph has one byte a pixel, 0 or 1, row after row without padding.
    glyph.pixels.assign(size_t(font.width) * font.height, 0);
    for (int y = 0; y < font.height; ++y) {
      for (int x = 0; x < font.width; ++x) {
        // No bounds check here: both callers compare the file size with the end of the bitmaps
        // first. Pixel x = 10 is read from the row's byte 1, bit 7 - 2 = 5.
        const unsigned char byte = static_cast<unsigned char>(bytes[at + y * rowBytes + x / 8]);
        glyph.pixels[size_t(y) * font.width + x] = (byte >> (7 - x % 8)) & 1;
      }
    }
    at += rowBytes * font.height;
  }
}

SourceFont ReadPsf1(const std::string& bytes, const std::string& name) {
  if (bytes.size() < 4) throw ConvertError("Die PSF-Datei " + name + " ist zu kurz.");
  const int mode = static_cast<unsigned char>(bytes[2]);
  SourceFont font;
  font.width = 8;
  font.height = static_cast<unsigned char>(bytes[3]);
  if (font.height == 0) throw ConvertError("Die PSF-Datei " + name + " gibt die Höhe 0 an.");
  const uint32_t count = (mode & kPsf1Mode512) ? 512 : 256;
  // The table follows directly on the bitmaps: with 256 glyphs of 16 rows it starts at 4 + 256 *
  // 16 = 4100.
  const size_t tableStart = 4 + size_t(count) * font.height;
  if (bytes.size() < tableStart) throw ConvertError("Die PSF-Datei " + name + " ist abgeschnitten.");
  ReadBitmaps(font, bytes, 4, count);
  // Either flag announces a table. Without one the glyphs have only their positions, and
  // unicodeMapped is left as it was.
  if (!(mode & (kPsf1ModeHasTable | kPsf1ModeHasSequences))) return font;

  font.unicodeMapped = true;
  size_t at = tableStart;
  for (uint32_t g = 0; g < count; ++g) {
    // Reset for each glyph, since a sequence marker holds only up to that glyph's 0xFFFF.
    bool inSequences = false;
    for (;;) {
      // Each glyph needs its own terminator, even one without characters, so a table that ends
      // early is an error and not a shorter table.
      if (at + 2 > bytes.size()) throw ConvertError("Die Unicode-Tabelle der PSF-Datei " + name + " ist abgeschnitten.");
      const uint32_t entry = static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
      at += 2;
      if (entry == 0xFFFF) break;
      if (entry == 0xFFFE) {
        inSequences = true;  // combining sequences: not single characters, not used here
      } else if (!inSequences) {
        font.glyphs[g].unicode.push_back(char32_t(entry));
      }
    }
  }
  return font;
}

SourceFont ReadPsf2(const std::string& bytes, const std::string& name) {
  if (bytes.size() < 32) throw ConvertError("Die PSF-Datei " + name + " ist zu kurz.");
  const uint32_t headerSize = Le32(bytes, 8), flags = Le32(bytes, 12), count = Le32(bytes, 16),
                 glyphBytes = Le32(bytes, 20), height = Le32(bytes, 24), width = Le32(bytes, 28);
  // The sides are checked before they are multiplied below, so height * rowBytes cannot wrap
  // around and match a wrong glyphBytes by chance.
  if (width == 0 || height == 0 || width > kMaxPsfSide || height > kMaxPsfSide) {
    throw ConvertError("Die PSF-Datei " + name + " gibt Glyphen von " + std::to_string(width) + " x " +
                       std::to_string(height) + " Pixeln an (erlaubt: 1 bis 256).");
  }
  if (glyphBytes != height * ((width + 7) / 8)) {
    throw ConvertError("Die PSF-Datei " + name + " ist beschädigt: " + std::to_string(glyphBytes) +
                       " Bytes je Glyphe passen nicht zu " + std::to_string(width) + " x " + std::to_string(height) +
                       " Pixeln.");
  }
  if (count == 0 || count > kMaxPsfGlyphs) {
    throw ConvertError("Die PSF-Datei " + name + " gibt " + std::to_string(count) + " Glyphen an.");
  }
  // The bitmaps begin where the header says it ends, so a header longer than the 32 bytes read
  // here is skipped over.
  const size_t tableStart = size_t(headerSize) + size_t(count) * glyphBytes;
  if (headerSize < 32 || tableStart > bytes.size()) throw ConvertError("Die PSF-Datei " + name + " ist abgeschnitten.");
  SourceFont font;
  font.width = int(width);
  font.height = int(height);
  // Must come before ReadBitmaps, which allocates a whole byte for each pixel that takes one bit
  // in the file.
  CheckPixelBudget(count, font.width, font.height, name);
  ReadBitmaps(font, bytes, headerSize, count);
  if (!(flags & kPsf2HasTable)) return font;

  font.unicodeMapped = true;
  size_t at = tableStart;
  for (uint32_t g = 0; g < count; ++g) {
    bool inSequences = false;
    for (;;) {
      if (at >= bytes.size()) throw ConvertError("Die Unicode-Tabelle der PSF-Datei " + name + " ist abgeschnitten.");
      const unsigned char lead = static_cast<unsigned char>(bytes[at]);
      // 0xFF and 0xFE never occur in UTF-8, which lets them serve as markers; they have to be
      // tested before the decoder sees them.
      if (lead == 0xFF) {
        ++at;
        break;
      }
      if (lead == 0xFE) {
        ++at;
        inSequences = true;
        continue;
      }
      // The loop relies on DecodeUtf8 to move `at` past the character. Characters inside sequences
      // are decoded too, for that step alone, and then dropped.
      const long cp = machine::DecodeUtf8(bytes, at);
      if (cp < 0) throw ConvertError("Die Unicode-Tabelle der PSF-Datei " + name + " ist beschädigt (kein UTF-8).");
      if (!inSequences) font.glyphs[g].unicode.push_back(char32_t(cp));
    }
  }
  return font;
}

// The rows of one glyph, padded to whole bytes, bit 7 the leftmost pixel.
void AppendRows(std::string& out, const SourceFont& font, const SourceGlyph& glyph, int width) {
  // `width` is the width in the file and may exceed the font's: WritePsf1 passes 8, so a glyph 5
  // pixels wide fills bits 7 to 3 and leaves the rest 0.
  const int rowBytes = (width + 7) / 8;
  for (int y = 0; y < font.height; ++y) {
    std::string row(size_t(rowBytes), '\0');
    for (int x = 0; x < std::min(width, font.width); ++x) {
      if (glyph.pixels[size_t(y) * font.width + x]) row[size_t(x / 8)] = char(row[size_t(x / 8)] | (0x80 >> (x % 8)));
    }
    out += row;
  }
}

}  // namespace

// Looks only at the first bytes, so a file accepted here can still make ReadPsf throw.
bool IsPsf(const std::string& bytes) {
  return (bytes.size() >= 2 && bytes.compare(0, 2, reinterpret_cast<const char*>(kPsf1Magic), 2) == 0) ||
         (bytes.size() >= 4 && bytes.compare(0, 4, reinterpret_cast<const char*>(kPsf2Magic), 4) == 0);
}

SourceFont ReadPsf(const std::string& bytes, const std::string& name) {
  if (bytes.size() >= 4 && bytes.compare(0, 4, reinterpret_cast<const char*>(kPsf2Magic), 4) == 0) {
    return ReadPsf2(bytes, name);
  }
  if (bytes.size() >= 2 && bytes.compare(0, 2, reinterpret_cast<const char*>(kPsf1Magic), 2) == 0) {
    return ReadPsf1(bytes, name);
  }
  throw ConvertError("Die Datei " + name + " ist keine PSF-Schrift (die Kennung 36 04 oder 72 b5 4a 86 fehlt).");
}

std::string WritePsf1(const SourceFont& font) {
  // There are just two sizes, so 257 glyphs already need the 512 form; the gap is filled with
  // blank glyphs below.
  const size_t count = font.glyphs.size() <= 256 ? 256 : 512;
  if (font.width > 8 || font.glyphs.size() > 512 || font.height > 255) {
    throw ConvertError("PSF 1 hält 256 oder 512 Glyphen von 8 Pixeln Breite und bis 255 Zeilen; die Schrift hat " +
                       std::to_string(font.glyphs.size()) + " Glyphen zu " + std::to_string(font.width) + " x " +
                       std::to_string(font.height) + " Pixeln (PSF 2 hält sie: ohne --psf1).");
  }
  const int mode = (count == 512 ? kPsf1Mode512 : 0) | (font.unicodeMapped ? kPsf1ModeHasTable : 0);
  std::string out = {char(kPsf1Magic[0]), char(kPsf1Magic[1]), char(mode), char(font.height)};
  // The blank has the full cell's pixels because AppendRows indexes them without looking at the
  // vector's size.
  const SourceGlyph blank{std::vector<uint8_t>(size_t(font.width) * font.height, 0), {}, -1, {}, false};
  for (size_t g = 0; g < count; ++g) AppendRows(out, font, g < font.glyphs.size() ? font.glyphs[g] : blank, 8);
  if (!font.unicodeMapped) return out;
  // Runs to `count`, not to the number of glyphs: the blanks added as filling need a terminator as
  // well, or ReadPsf1 would find the table cut off.
  for (size_t g = 0; g < count; ++g) {
    if (g < font.glyphs.size()) {
      for (char32_t cp : font.glyphs[g].unicode) {
        // The limit also drops 0xFFFE and 0xFFFF, which a reader would take for the sequence
        // marker and the terminator.
        if (cp > 0xFFFD) continue;  // PSF 1 tables hold 16-bit code points
        out += char(cp & 0xff);
        out += char((cp >> 8) & 0xff);
      }
    }
    out += "\xff\xff";
  }
  return out;
}

std::string WritePsf2(const SourceFont& font) {
  const uint32_t rowBytes = (uint32_t(font.width) + 7) / 8;
  std::string out(reinterpret_cast<const char*>(kPsf2Magic), 4);
  PutLe32(out, 0);   // version
  PutLe32(out, 32);  // header size
  PutLe32(out, font.unicodeMapped ? kPsf2HasTable : 0);
  PutLe32(out, uint32_t(font.glyphs.size()));
  // Bytes per glyph, by the same formula ReadPsf2 checks: 12 x 24 pixels give 24 * 2 = 48.
  PutLe32(out, uint32_t(font.height) * rowBytes);
  PutLe32(out, uint32_t(font.height));
  PutLe32(out, uint32_t(font.width));
  for (const SourceGlyph& glyph : font.glyphs) AppendRows(out, font, glyph, font.width);
  if (!font.unicodeMapped) return out;
  for (const SourceGlyph& glyph : font.glyphs) {
    for (char32_t cp : glyph.unicode) machine::AppendUtf8(out, cp);
    // Written for a glyph without characters too, since readers assign entries to glyphs by
    // counting terminators.
    out += '\xff';
  }
  return out;
}

// The kit set becomes a SourceFont and goes through the overload above, so the same limits and
// errors apply.
std::string WritePsf1(const GlyphSet& set) { return WritePsf1(KitAsWhole(set, true)); }

std::string WritePsf2(const GlyphSet& set) { return WritePsf2(KitAsWhole(set, true)); }

}  // namespace convert
