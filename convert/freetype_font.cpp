// FreeType faces into placed glyphs, then into one cell like a BDF font.
#include "convert/freetype_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_FONT_FORMATS_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "convert/bitmap_font.h"
#include "convert/code_page.h"
#include "convert/sfnt_tables.h"
#include "base/cp437.h"

namespace convert {
namespace {

// Opens a font held in memory with FreeType, renders its glyphs to one-bit bitmaps and gathers
// them in a BitmapFont, which CellFont turns into the cells returned. The size must be chosen
// before metrics are read or glyphs rendered, and the character map before characters are walked.
// PCF and BDF bring their own properties; other formats get equivalent ones filled in, so both
// kinds share the path after that. The deleters here release library and face on each way out,
// exceptions included.
struct LibraryDeleter {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
// The face pointer is declared after the library pointer and so destroyed first. FT_Done_FreeType
// also frees the faces of its library, so the reverse order would release a face twice.
struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// Whether a code point can land on one of the kit's codes.
bool HasKitCode(FT_ULong codePoint, const CodePage& page) {
  return codePoint == 0 || (codePoint <= 0x10FFFF && (page.CodeOf(char32_t(codePoint)) >= 0 ||
                                                      page.CodeOfEquivalent(char32_t(codePoint)) >= 0));
}

// The X11 properties a PCF font carries, as text.
void ReadProperties(FT_Face face, BitmapFont& font) {
  for (const char* key : {"FONT_ASCENT", "FONT_DESCENT", "SPACING", "DEFAULT_CHAR", "GLYPHRA_SPACING", "GLYPHRA_WIDTH",
                          "GLYPHRA_SPACE_WIDTH", "COPYRIGHT", "LICENSE"}) {
    BDF_PropertyRec property;
    if (FT_Get_BDF_Property(face, key, &property) != 0) continue;
    switch (property.type) {
      case BDF_PROPERTY_TYPE_ATOM:
        if (property.u.atom != nullptr) font.properties[key] = property.u.atom;
        break;
      case BDF_PROPERTY_TYPE_INTEGER:
        font.properties[key] = std::to_string(property.u.integer);
        break;
      case BDF_PROPERTY_TYPE_CARDINAL:
        font.properties[key] = std::to_string(property.u.cardinal);
        break;
      default:
        break;
    }
  }
}

// A Windows entry of an OpenType font's name table, as UTF-8.
std::optional<std::string> SfntName(FT_Face face, FT_UShort id) {
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName entry;
    if (FT_Get_Sfnt_Name(face, i, &entry) != 0 || entry.name_id != id || entry.platform_id != 3) continue;
    std::string text;
    for (FT_UInt k = 0; k + 1 < entry.string_len; k += 2) {
      const char32_t unit = char32_t(entry.string[k] << 8 | entry.string[k + 1]);
      machine::AppendUtf8(text, unit >= 0xD800 && unit < 0xE000 ? U'\uFFFD' : unit);
    }
    return text;
  }
  return std::nullopt;
}

// Chooses the size: the outline's pixel size, or the bitmap strike (an
// outline font the kit made is read at its native strike, the first).
// Chooses the size; true when it is a strike of bitmaps.
bool ChooseSize(FT_Face face, std::optional<int> pixelSize, const std::string& name, bool kitMade) {
  if (FT_IS_SCALABLE(face) && (pixelSize || !kitMade || face->num_fixed_sizes < 1)) {
    if (!pixelSize) {
      throw ConvertError("Die Schrift " + name + " ist eine Umrissschrift; --size N sagt, wie viele Pixel hoch sie gezeichnet wird.");
    }
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(*pixelSize)) != 0) {
      throw ConvertError("Die Schrift " + name + " lässt sich nicht in " + std::to_string(*pixelSize) + " Pixeln zeichnen.");
    }
    return false;
  }
  if (face->num_fixed_sizes < 1) throw ConvertError("Die Schrift " + name + " hat weder Umrisse noch Bitmaps.");
  int strike = 0;
  if (!pixelSize && face->num_fixed_sizes > 1 && !kitMade) {
    std::string sizes;
    for (int i = 0; i < face->num_fixed_sizes; ++i) sizes += (i ? ", " : "") + std::to_string(face->available_sizes[i].height);
    throw ConvertError("Die Schrift " + name + " hat Bitmaps in mehreren Größen (" + sizes +
                       " Pixel); --size N sagt, welche.");
  }
  if (pixelSize) {
    std::string sizes;
    strike = -1;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
      const FT_Bitmap_Size& size = face->available_sizes[i];
      if (size.height == *pixelSize || (size.y_ppem + 32) / 64 == *pixelSize) strike = i;
      sizes += (i ? ", " : "") + std::to_string(size.height);
    }
    if (strike < 0) {
      throw ConvertError("Die Schrift " + name + " hat keine Bitmaps von " + std::to_string(*pixelSize) +
                         " Pixeln, nur: " + sizes + ".");
    }
  }
  if (FT_Select_Size(face, strike) != 0) throw ConvertError("FreeType wählt die Bitmaps der Schrift " + name + " nicht.");
  return true;
}

// Loads glyph `index` and draws it in one bit a pixel, after its box is
// known to fit the kit's limit: a damaged font (a tiny unitsPerEm, huge
// outlines) is refused at its first such glyph, before FreeType allocates
// a bitmap of that box. False when FreeType cannot load or draw it.
bool LoadWithinLimit(FT_Face face, FT_UInt index, FT_ULong code, const std::string& name) {
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  long long width = slot->bitmap.width, height = slot->bitmap.rows;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    // 26.6 fixed point, rounded outwards to whole pixels as the renderer does.
    width = ((static_cast<long long>(box.xMax) + 63) >> 6) - (static_cast<long long>(box.xMin) >> 6);
    height = ((static_cast<long long>(box.yMax) + 63) >> 6) - (static_cast<long long>(box.yMin) >> 6);
  }
  if (width > kMaxBitmapSide || height > kMaxBitmapSide) {
    char character[16];
    std::snprintf(character, sizeof character, "U+%04lX", static_cast<unsigned long>(code));
    throw ConvertError("Die Glyphen der Schrift " + name + " reichen über mehr als 256 x 256 Pixel: die für " +
                       character + " allein misst " + std::to_string(width) + " x " + std::to_string(height) +
                       " Pixel. Die Schrift ist beschädigt, oder --size ist zu groß.");
  }
  return slot->format == FT_GLYPH_FORMAT_BITMAP || FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0;
}

// Copies the glyph out of the slot, since the next FT_Load_Glyph on the face overwrites it.
PlacedGlyph Rendered(FT_GlyphSlot slot, FT_ULong code) {
  PlacedGlyph glyph;
  glyph.encoding = long(code);
  const FT_Bitmap& bitmap = slot->bitmap;
  glyph.width = int(bitmap.width);
  glyph.height = int(bitmap.rows);
  glyph.xOffset = slot->bitmap_left;
  // bitmap_top measures from the baseline up to the top edge, while yOffset is the bottom edge: a
  // top of 9 with 12 rows gives -3, three rows below the baseline.
  glyph.yOffset = slot->bitmap_top - glyph.height;
  glyph.advance = int((slot->advance.x + 32) >> 6);
  glyph.pixels.assign(size_t(glyph.width) * glyph.height, 0);
  for (int y = 0; y < glyph.height; ++y) {
    // Rows are stepped by the pitch, not the width, as a row may be padded.
    const unsigned char* row = bitmap.buffer + long(y) * bitmap.pitch;
    for (int x = 0; x < glyph.width; ++x) {
      // Monochrome rows hold eight pixels a byte, leftmost in bit 7: x = 10 is byte 1 shifted
      // right by 5. Other modes are read as one byte a pixel, with ink from 128 up.
      const bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x / 8] >> (7 - x % 8)) & 1 : row[x] >= 128;
      glyph.pixels[size_t(y) * glyph.width + x] = ink ? 1 : 0;
    }
  }
  return glyph;
}

}  // namespace

SourceFont ReadFreeTypeFont(const std::string& bytes, const std::string& name, std::optional<int> pixelSize) {
  FreeTypeRequest request;
  request.pixelSize = pixelSize;
  request.onlyCodePage = &CodePage::Get(437);
  return ReadFreeTypeFont(bytes, name, request);
}

SourceFont ReadFreeTypeFont(const std::string& bytes, const std::string& name, const FreeTypeRequest& request) {
  const std::optional<int> pixelSize = request.pixelSize;
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) throw ConvertError("FreeType lässt sich nicht starten.");
  std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(rawLibrary);
  FT_Face rawFace = nullptr;
  if (FT_New_Memory_Face(rawLibrary, reinterpret_cast<const FT_Byte*>(bytes.data()), FT_Long(bytes.size()), 0, &rawFace) != 0) {
    throw ConvertError("Die Datei " + name + " ist keine Schrift, die FreeType lesen kann.");
  }
  if (request.face > 0) {
    const FT_Long faces = rawFace->num_faces;
    FT_Done_Face(rawFace);
    rawFace = nullptr;
    if (request.face >= faces || FT_New_Memory_Face(rawLibrary, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                                    FT_Long(bytes.size()), request.face, &rawFace) != 0) {
      throw ConvertError("Die Datei " + name + " hat " + std::to_string(faces) + (faces == 1 ? " Schrift" : " Schriften") +
                         "; --face zählt sie von 0 an.");
    }
  }
  std::unique_ptr<FT_FaceRec_, FaceDeleter> face(rawFace);
  // The kit's header values, in a font the kit wrote.
  const std::optional<std::string> kitValues = SfntName(rawFace, sfnt::kKitValuesNameId);
  const bool strike = ChooseSize(rawFace, pixelSize, name, kitValues.has_value());

  BitmapFont font;
  const char* registry = nullptr;
  const char* encoding = nullptr;
  // An X11 font without a character set is read by position, as its BDF form is.
  const std::string fontFormat = FT_Get_Font_Format(rawFace) != nullptr ? FT_Get_Font_Format(rawFace) : "";
  const bool x11 = fontFormat == "PCF" || fontFormat == "BDF";
  if (x11) {
    if (FT_Get_BDF_Charset_ID(rawFace, &encoding, &registry) == 0 && registry != nullptr) {
      font.properties["CHARSET_REGISTRY"] = registry;
      font.properties["CHARSET_ENCODING"] = encoding != nullptr ? encoding : "";
    }
    ReadProperties(rawFace, font);
    if (rawFace->charmap == nullptr && rawFace->num_charmaps > 0) FT_Set_Charmap(rawFace, rawFace->charmaps[0]);
  } else {
    if (FT_Select_Charmap(rawFace, FT_ENCODING_UNICODE) != 0) {
      throw ConvertError("Die Schrift " + name + " hat keine Unicode-Tabelle.");
    }
    font.properties["CHARSET_REGISTRY"] = "ISO10646";
    font.properties["CHARSET_ENCODING"] = "1";
    const FT_Size_Metrics& metrics = rawFace->size->metrics;
    font.properties["FONT_ASCENT"] = std::to_string((metrics.ascender + 32) >> 6);
    font.properties["FONT_DESCENT"] = std::to_string((-metrics.descender + 32) >> 6);
    font.properties["SPACING"] = FT_IS_FIXED_WIDTH(rawFace) ? "C" : "P";
    for (const auto& [key, id] : {std::pair<const char*, FT_UShort>{"COPYRIGHT", 0}, {"LICENSE", 13}}) {
      if (const auto text = SfntName(rawFace, id)) font.properties[key] = *text;
    }
    if (kitValues) {
      // The widths and the spacing are those of the native size, the first strike.
      const bool native = !pixelSize || (rawFace->num_fixed_sizes > 0 && rawFace->available_sizes[0].height == *pixelSize);
      for (const auto& [key, value] : sfnt::ParseKitValues(*kitValues)) {
        if (native || key == "SPACING") font.properties[key] = value;
      }
    }
    font.boxesInCell = strike;  // a strike's boxes are its cells
  }
  const bool unicode = font.properties["CHARSET_REGISTRY"] == "ISO10646";
  std::map<FT_UInt, size_t> drawn;  // glyph index -> its place in font.glyphs
  std::set<FT_UInt> skipped;
  FT_UInt index = 0;
  for (FT_ULong code = FT_Get_First_Char(rawFace, &index); index != 0; code = FT_Get_Next_Char(rawFace, code, &index)) {
    // Of a large Unicode font only the characters of code page 437 are drawn.
    // An outline font's U+0000 is its empty .null or a box standing for NUL:
    // no glyph for code 0, which a DOS screen shows blank.
    if ((unicode && request.onlyCodePage != nullptr && !HasKitCode(code, *request.onlyCodePage)) ||
        (code == 0 && FT_IS_SCALABLE(rawFace) && !kitValues)) {
      skipped.insert(index);
      continue;
    }
    // One glyph for several characters is drawn once.
    if (auto found = drawn.find(index); found != drawn.end()) {
      font.glyphs[found->second].moreEncodings.push_back(long(code));
      continue;
    }
    if (!LoadWithinLimit(rawFace, index, code, name)) continue;
    PlacedGlyph glyph = Rendered(rawFace->glyph, code);
    if (unicode && request.onlyCodePage != nullptr && IsControlPicture(long(code), glyph.width)) {
      skipped.insert(index);
      continue;
    }
    drawn.emplace(index, font.glyphs.size());
    font.glyphs.push_back(std::move(glyph));
  }
  if (unicode && request.onlyCodePage != nullptr && font.glyphs.empty() && !skipped.empty()) {
    throw ConvertError("Die Schrift " + name + " hat kein Zeichen der " + request.onlyCodePage->Name() + ".");
  }
  // FreeType keeps a PCF font's default character as glyph 0, and glyph 0 of
  // an OpenType bitmap font is its .notdef box: drawn at code 0 too, it is
  // the stand-in for missing characters there, no NUL of its own.
  if (!FT_IS_SCALABLE(rawFace) && !font.properties.count("DEFAULT_CHAR") && !font.glyphs.empty() && font.glyphs[0].encoding == 0 &&
      LoadWithinLimit(rawFace, 0, 0, name)) {
    const PlacedGlyph fallback = Rendered(rawFace->glyph, 0);
    const PlacedGlyph& nul = font.glyphs[0];
    if (fallback.pixels == nul.pixels && fallback.width == nul.width && fallback.xOffset == nul.xOffset &&
        fallback.yOffset == nul.yOffset) {
      font.properties["DEFAULT_CHAR"] = "0";
    }
  }
  // The cell of an OpenType bitmap font, and of any font the kit made, starts
  // at the origin, and a character-cell font's reaches its advance, blank
  // columns included, as a BDF font's box gives them: glyphs keep their place
  // when the cell's left columns hold no ink in any glyph.
  if (!x11 && (!FT_IS_SCALABLE(rawFace) || kitValues) && !font.glyphs.empty()) {
    const FT_Size_Metrics& metrics = rawFace->size->metrics;
    BitmapFont::Box box;
    box.width = FT_IS_FIXED_WIDTH(rawFace) ? std::clamp(font.glyphs[0].advance.value_or(1), 1, kMaxBitmapSide) : 1;
    box.yOffset = int(std::clamp<long>(-((-metrics.descender + 32) >> 6), -kMaxBitmapSide, kMaxBitmapSide));
    box.height = int(std::clamp<long>(((metrics.ascender + 32) >> 6) - box.yOffset, 0, kMaxBitmapSide));
    if (box.height > 0) font.fontBox = box;
  }
  SourceFont cells = CellFont(font, name);
  for (const auto& [glyph, place] : drawn) skipped.erase(glyph);  // a glyph also drawn for another character
  cells.unplacedGlyphs = skipped.size();
  return cells;
}

FreeTypeFacts DescribeFreeType(const std::string& bytes, const std::string& name, int faceIndex) {
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) throw ConvertError("FreeType lässt sich nicht starten.");
  std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(rawLibrary);
  FreeTypeFacts facts;
  for (FT_Long i = 0;; ++i) {
    FT_Face rawFace = nullptr;
    if (FT_New_Memory_Face(rawLibrary, reinterpret_cast<const FT_Byte*>(bytes.data()), FT_Long(bytes.size()), i, &rawFace) != 0) {
      if (i == 0) throw ConvertError("Die Datei " + name + " ist keine Schrift, die FreeType lesen kann.");
      break;
    }
    std::unique_ptr<FT_FaceRec_, FaceDeleter> face(rawFace);
    facts.faces.push_back(std::string(rawFace->family_name != nullptr ? rawFace->family_name : "?") + " " +
                          (rawFace->style_name != nullptr ? rawFace->style_name : ""));
    if (i == faceIndex) {
      for (int s = 0; s < rawFace->num_fixed_sizes; ++s) facts.strikes.push_back(rawFace->available_sizes[s].height);
      facts.scalable = FT_IS_SCALABLE(rawFace);
      facts.glyphs = rawFace->num_glyphs;
    }
    if (i + 1 >= rawFace->num_faces || i >= 255) break;
  }
  if (faceIndex >= long(facts.faces.size())) {
    throw ConvertError("Die Datei " + name + " hat " + std::to_string(facts.faces.size()) + " Schriften; --face zählt sie von 0 an.");
  }
  return facts;
}

}  // namespace convert
