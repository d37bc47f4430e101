// FNT, GL1 and GL2: the header and the glyph rows, nothing else.
#include "convert/kit_formats.h"

namespace convert {
namespace {

// Reads and writes three raw layouts that differ only in header and bit order. Readers check the
// exact file size before they touch the rows, then hand these to FromRows and keep header values
// as hints. Writers put the header, if there is one, before what Rows returns. In memory bit 7 is
// the leftmost pixel, so only GL2 is mirrored, once on each way.
std::vector<uint8_t> Bytes(const std::string& text, size_t from) {
  return std::vector<uint8_t>(text.begin() + long(from), text.end());
}

// GL1 and GL2 share the layout: 3 header bytes, then 256 x height bytes.
void CheckHeaderedSize(const std::string& bytes, const std::string& name) {
  if (bytes.size() < 3) throw ConvertError("Die Datei " + name + " ist zu kurz für einen Schriftkopf.");
  // The cast keeps heights from 128 up positive where char is signed. A height of 16 demands 3 +
  // 256 * 16 = 4099 bytes.
  const int height = static_cast<unsigned char>(bytes[0]);
  if (height == 0) throw ConvertError("Die Datei " + name + " gibt die Höhe 0 an.");
  const size_t expected = 3 + size_t(kGlyphs) * height;
  if (bytes.size() != expected) {
    throw ConvertError("Die Datei " + name + " hat " + std::to_string(bytes.size()) + " Bytes; bei der Höhe " +
                       std::to_string(height) + " wären es " + std::to_string(expected) + ".");
  }
}

// The braces build a string of exactly three characters, so a zero value stays in the header as a
// byte. Each value must fit into one byte.
std::string Header(int height, int second, int spacing) {
  return {char(height), char(second), char(spacing)};
}

// Both the headerless and the headered writers pass through here, so the height limit holds for
// all three: 32 rows would take 8192 bytes, more than the loader reads.
std::string Rows(const GlyphSet& set, bool bit0Leftmost) {
  if (set.height > kMaxKitFileHeight) {
    throw ConvertError("Das Kit liest Schriften von höchstens " + std::to_string(kMaxKitFileHeight) + " Zeilen, diese hat " +
                       std::to_string(set.height) + ".");
  }
  std::string out;
  out.reserve(set.rows.size());
  // Mirroring turns 0x80, the leftmost pixel alone, into 0x01.
  for (uint8_t row : set.rows) out += char(bit0Leftmost ? ReverseBits(row) : row);
  return out;
}

// A Windows bitmap font (.fnt of Windows 2 or 3): version 0x0200 or 0x0300,
// then the file's size.
bool IsWindowsFnt(const std::string& bytes) {
  if (bytes.size() < 118) return false;
  auto byte = [&](size_t at) { return uint32_t(static_cast<unsigned char>(bytes[at])); };
  // Both fields are little-endian, lowest byte first. Requiring the stored size to equal the real
  // one keeps glyph rows that merely start like a version number from being taken for such a font.
  const uint32_t version = byte(0) | byte(1) << 8, size = byte(2) | byte(3) << 8 | byte(4) << 16 | byte(5) << 24;
  return (version == 0x0200 || version == 0x0300) && size == bytes.size();
}

}  // namespace

SourceFont ReadFnt(const std::string& bytes, const std::string& name) {
  // The letters MZ could also be the first two pixel rows of a kit font, so they count only when
  // the size is no multiple of 256.
  const bool windowsFon = bytes.compare(0, 2, "MZ") == 0 && bytes.size() % kGlyphs != 0;
  if (IsWindowsFnt(bytes) || windowsFon) {
    throw ConvertError("Die Datei " + name + " ist eine Bitmap-Schrift von Windows (" +
                       (windowsFon ? "FON" : "FNT") +
                       "), keine FNT-Datei des Kits (256 Glyphen ohne Kopf); diesen Typ liest glyphra-convert nicht.");
  }
  if (bytes.empty() || bytes.size() % kGlyphs != 0) {
    throw ConvertError("Die Datei " + name + " hat " + std::to_string(bytes.size()) +
                       " Bytes; eine FNT-Datei hat 256 Glyphen zu je Höhe Bytes.");
  }
  // Without a header the height follows from the size alone: 4096 bytes give 16 rows.
  return FromRows(8, int(bytes.size() / kGlyphs), Bytes(bytes, 0), false);
}

SourceFont ReadGl1(const std::string& bytes, const std::string& name) {
  CheckHeaderedSize(bytes, name);
  const int width = static_cast<unsigned char>(bytes[1]);
  if (width < 1 || width > kMaxWidth) {
    throw ConvertError("Die Datei " + name + " gibt die Breite " + std::to_string(width) + " an (erlaubt: 1 bis 8).");
  }
  // Columns right of the width are not part of the glyph (the renderer never draws them).
  SourceFont font = FromRows(width, static_cast<unsigned char>(bytes[0]), Bytes(bytes, 3), false);
  font.hints.spacing = static_cast<unsigned char>(bytes[2]);
  return font;
}

SourceFont ReadGl2(const std::string& bytes, const std::string& name) {
  CheckHeaderedSize(bytes, name);
  // The cell is the full 8 columns, since the second header byte holds the space width here, not a
  // glyph width as in GL1.
  SourceFont font = FromRows(8, static_cast<unsigned char>(bytes[0]), Bytes(bytes, 3), true);
  font.hints.variable = true;
  font.hints.spaceWidth = static_cast<unsigned char>(bytes[1]);
  font.hints.spacing = static_cast<unsigned char>(bytes[2]);
  return font;
}

std::string WriteFnt(const GlyphSet& set) { return Rows(set, false); }

std::string WriteGl1(const GlyphSet& set) {
  // GL1 stores one width for all glyphs, and the renderer cuts at it, so a variable set needs its
  // widest ink.
  const int width = set.variable ? MaxInkWidth(set) : set.width;
  return Header(set.height, width, set.spacing) + Rows(set, false);
}

std::string WriteGl2(const GlyphSet& set) {
  return Header(set.height, set.spaceWidth, set.spacing) + Rows(set, true);
}

}  // namespace convert
