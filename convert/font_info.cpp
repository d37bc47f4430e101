// The facts of one font: read whole, as a conversion between other types reads it.
#include "convert/font_info.h"

#include <set>

#include "convert/code_page.h"
#include "convert/file_io.h"
#include "convert/freetype_font.h"

namespace convert {
namespace {

// Formats that share a text share a case, so WOFF and WOFF2 read the same to the user, as do the
// two header kinds. There is no default label; a value without a case falls through to the return
// at the end.
std::string TypeName(Format format) {
  switch (format) {
    case Format::Fnt:
      return "FNT (Schrift des Kits, ohne Kopf)";
    case Format::Gl1:
      return "GL1 (Schrift des Kits, feste Breite)";
    case Format::Gl2:
      return "GL2 (Schrift des Kits, variable Breite)";
    case Format::Psf:
      return "PSF (Schrift der Linux-Konsole)";
    case Format::Bdf:
      return "BDF (X11-Bitmapschrift)";
    case Format::Png:
      return "PNG-Bild der Glyphen";
    case Format::Pcf:
      return "PCF (übersetzte X11-Schrift)";
    case Format::Otb:
      return "OpenType-Bitmapschrift";
    case Format::Outline:
      return "TrueType- oder OpenType-Schrift";
    case Format::Woff:
    case Format::Woff2:
      return "Webschrift (WOFF)";
    case Format::OtherOutline:
      return "Schrift für FreeType (Sammlung, Mac- oder Type-1-Schrift)";
    case Format::Hex:
      return "Unifont .hex";
    case Format::BmFont:
      return "BMFont (Textbeschreibung und Seite)";
    case Format::CHeader:
    case Format::Gfx:
      return "C-Header";
  }
  // Reached only by a value none of the cases names; the function still returns a string then.
  return "?";
}

// How many of the 256 codes the font has a glyph for: by code point (or a
// character a console shows with it), or by position.
int Covered(const SourceFont& font, const CodePage& page) {
  // A set, because several glyphs or code points can lead to the same code, which must count once.
  std::set<long> has;
  for (const SourceGlyph& glyph : font.glyphs) {
    // A font by position inserts its code unchecked, even -1 or 300. The counting loop below asks
    // only for 0 to 255, so such entries do not raise the result.
    if (!font.unicodeMapped) {
      has.insert(glyph.code);
      continue;
    }
    for (char32_t cp : glyph.unicode) {
      // The exact character decides first; the equivalent is asked for only when the page has no
      // code for it. A negative result means neither is there.
      const int code = page.CodeOf(cp) >= 0 ? page.CodeOf(cp) : page.CodeOfEquivalent(cp);
      if (code >= 0) has.insert(code);
    }
  }
  int covered = 0;
  for (int code = 0; code < kGlyphs; ++code) covered += has.count(code) ? 1 : 0;
  return covered;
}

}  // namespace

// Starts with the file name and type. For the types FreeType reads it adds faces, strikes and
// outlines without rendering a size; only when a size is settled, or the type needs none, is the
// font read whole through ReadFont and its cells measured.
std::vector<std::string> DescribeFont(const std::filesystem::path& source, const ConvertOptions& options) {
  const std::string bytes = ReadInputFile(source);
  // A type given in the options wins over the file name's ending.
  const std::optional<Format> format = options.from ? options.from : FormatOf(source);
  if (!format) throw ConvertError("Der Typ der Quelle »" + source.string() + "« ist an der Endung nicht zu erkennen.");
  const std::string name = "»" + source.string() + "«";
  std::vector<std::string> lines = {"Datei:      " + source.string(), "Typ:        " + TypeName(*format)};
  std::optional<int> size = options.pixelSize;
  if (*format == Format::Outline || *format == Format::Otb || *format == Format::Pcf || *format == Format::Woff ||
      *format == Format::Woff2 || *format == Format::OtherOutline) {
    const FreeTypeFacts facts = DescribeFreeType(bytes, name, options.face);
    for (size_t i = 0; i < facts.faces.size(); ++i) {
      // The number shown is the face's index in the list. Later lines begin with blanks as wide as
      // the label, so the entries align.
      lines.push_back((i == 0 ? "Schriften:  " : "            ") + std::to_string(i) + ": " + facts.faces[i]);
    }
    std::string strikes;
    for (int strike : facts.strikes) strikes += (strikes.empty() ? "" : ", ") + std::to_string(strike);
    if (!strikes.empty()) lines.push_back("Bitmaps:    " + strikes + " Pixel");
    if (facts.scalable) lines.push_back("Umrisse:    ja, in jeder Größe (--size N)");
    // A font with a single strike and no outlines leaves no choice of size: strikes {16} give 16,
    // while {12, 16} stay open and end in the early return below.
    if (!size && facts.strikes.size() == 1 && !facts.scalable) size = facts.strikes[0];
    if (!size) {
      lines.push_back("Glyphen:    " + std::to_string(facts.glyphs) + " (Zellen und Zeichen mit --size N)");
      return lines;
    }
  }
  ReadRequest request{size, options.face, options.codePage, true, nullptr};
  // Companion files are looked for in the source's own directory, not the working directory. The
  // lambda holds `source` by reference, so the request must not outlive this call.
  request.readBeside = [&source](const std::string& file) { return ReadInputFile(source.parent_path() / file); };
  const SourceFont font = ReadFont(*format, bytes, name, request);
  const bool proportional = font.hints.variable;
  // Two lines mean that only file and type are listed so far. More lines come from the FreeType
  // branch, which may have named the faces already.
  if (!font.face.empty() && lines.size() == 2) lines.push_back("Schrift:    " + font.face);
  const CodePage& page = CodePage::Get(options.codePage);
  lines.push_back("Glyphen:    " + std::to_string(font.glyphs.size()) + (size && *format == Format::Outline ? " in " + std::to_string(*size) + " Pixeln" : ""));
  lines.push_back("Zelle:      " + std::to_string(font.width) + " x " + std::to_string(font.height) + " Pixel, " +
                  (proportional ? "proportional" : "feste Breite"));
  lines.push_back("Zeichen:    " + std::string(font.unicodeMapped ? "nach Unicode" : "nach Position") + "; " +
                  std::to_string(Covered(font, page)) + " der 256 Zeichen der " + page.Name());
  return lines;
}

}  // namespace convert
