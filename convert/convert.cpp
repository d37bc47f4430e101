// Dispatch by file type, and the conversion from file to file.
#include "convert/convert.h"

#include <map>
#include <string_view>

#include "convert/bmfont_format.h"
#include "convert/c_header.h"
#include "convert/code_page.h"
#include "convert/file_io.h"
#include "convert/freetype_font.h"
#include "convert/bdf_format.h"
#include "convert/hex_format.h"
#include "convert/kit_formats.h"
#include "convert/otb_format.h"
#include "convert/png_sheet.h"
#include "convert/psf_format.h"
#include "convert/ttf_format.h"
#include "convert/woff_format.h"
#include "base/outside_text.h"

namespace fs = std::filesystem;

namespace convert {
namespace {

// Carries a font from source bytes to target bytes along one of two routes. ConvertFile settles
// both types, reads the source through ReadFont, then either keeps its glyphs as they are
// (PrepareWhole, WriteWhole) or reduces them to the kit's 256 codes (FitForKit, WriteFont). The
// choice, request.whole, is made before reading because some readers load fewer glyphs without it,
// and the same flag later picks the writer. Notices gather in one vector that is handed from step
// to step; a failure leaves as a ConvertError.
std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Judges by the two leading gzip bytes, not by the name, so data shorter than two bytes counts as
// unpacked.
bool IsGzipData(const std::string& bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f && static_cast<unsigned char>(bytes[1]) == 0x8b;
}

// The file name without its type extensions, for the BDF font name.
std::string Family(const fs::path& file) {
  // Takes off .gz first, then one more extension: "term.bdf.gz" becomes "term.bdf" and then
  // "term", while "a.b.psf" keeps "a.b".
  fs::path stem = file.filename();
  if (IsGzipName(stem)) stem = stem.stem();
  return stem.stem().string();
}

// The kit's rules: 256 glyphs of the code page, at most 8 wide; the header
// values of the command line.
GlyphSet FitForKit(const SourceFont& font, Format to, const ConvertOptions& options, const std::string& name,
                   std::vector<std::string>& notices) {
  const bool kitTarget = IsKitFormat(to);
  FitRules rules;
  rules.cropInk = options.crop;
  // Kit files and foreign targets have separate height limits, so the same font may fit one and
  // not the other.
  rules.maxHeight = kitTarget ? kMaxKitFileHeight : kMaxHeight;
  rules.ownPlacement = to == Format::Gl2 || font.hints.variable;
  rules.codePage = options.codePage;
  rules.sourceName = name;
  GlyphSet set = FitToKit(font, rules, notices);
  // Only a notice: the file is still written, though the editor will not open it.
  if (kitTarget && set.height > kMaxEditorHeight) {
    notices.push_back("Hinweis: Die Schrift hat " + std::to_string(set.height) + " Zeilen; der Editor öffnet nur Schriften bis " +
                      std::to_string(kMaxEditorHeight) + " Zeilen.");
  }
  // Set after the fit, so the command line wins over what the fit put there. The test is for
  // presence, not value: a given 0 is applied too.
  if (options.spacing) set.spacing = *options.spacing;
  if (options.spaceWidth) set.spaceWidth = *options.spaceWidth;
  return set;
}

// Checks what the target holds; header values of the command line.
void PrepareWhole(SourceFont& font, Format to, const ConvertOptions& options, const std::string& name,
                  std::vector<std::string>& notices) {
  // Tested before any cropping and regardless of --crop, so a cell too large in either direction
  // ends the conversion here.
  if (font.width > kMaxWholeSide || font.height > kMaxWholeSide) {
    throw ConvertError("Die Glyphen der Schrift " + name + " sind " + std::to_string(font.width) + " x " +
                       std::to_string(font.height) + " Pixel groß; glyphra-convert trägt Zellen bis " +
                       std::to_string(kMaxWholeSide) + " x " + std::to_string(kMaxWholeSide) + " Pixel.");
  }
  // Keeps the first 256 glyphs in font order: of 300, the last 44 go. The count for the notice is
  // taken before the resize, which would make it 0. Without --crop the font goes on to the writer
  // with all its glyphs.
  if (to == Format::Png && font.glyphs.size() > kGlyphs && options.crop) {
    notices.push_back("Beschnitten: ein PNG-Bild hält 256 Glyphen; " + std::to_string(font.glyphs.size() - kGlyphs) +
                      " Glyphen bleiben draußen.");
    font.glyphs.resize(kGlyphs);
  }
  // The same cut at 512 for PSF 1, so 600 glyphs lose 88. It comes before the cells are narrowed,
  // so that the lost pixels reported there are those of glyphs that stay.
  if (to == Format::Psf && options.psf1 && font.glyphs.size() > 512 && options.crop) {
    notices.push_back("Beschnitten: PSF 1 hält 512 Glyphen; " + std::to_string(font.glyphs.size() - 512) +
                      " Glyphen bleiben draußen.");
    font.glyphs.resize(512);
  }
  // Cells the target holds in one size only: blank columns and rows go (or
  // come) without a question, ink only with --crop. PSF 1 is 8 wide; .hex 16
  // rows high, the baseline two above the bottom.
  auto fitCells = [&](int left, int top, int width, int height, const std::string& why) {
    // Works on a copy, because Recell changes the font it is given and the loss is known only
    // afterwards. When ink would go without --crop, the original must still be intact.
    SourceFont fitted = font;
    const long lost = Recell(fitted, left, top, width, height);
    if (lost > 0 && !options.crop) return;  // the writer refuses with its own line
    if (lost > 0) notices.push_back("Beschnitten: " + why + "; " + std::to_string(lost) + " Pixel fallen weg.");
    font = std::move(fitted);
  };
  if (to == Format::Psf && options.psf1 && font.width > 8) fitCells(0, 0, 8, font.height, "PSF 1 ist 8 Pixel breit");
  if (to == Format::Hex && font.height != 16) {
    // The first row of the new cell is chosen so that 14 rows lie above the baseline. An ascent of
    // 16 starts at row 2 and drops two rows from the top; an ascent of 12 starts at -2 and gains
    // two blank ones.
    fitCells(0, WholeAscent(font) - 14, font.width, 16, "Unifont-Dateien sind 16 Zeilen hoch");
  }
  if (options.spacing) font.hints.spacing = *options.spacing;
  if (options.spaceWidth) font.hints.spaceWidth = *options.spaceWidth;
}

// The cases must keep step with TakesWholeFonts: a type added there but not here ends in the throw
// below. BmFont is the exception, since ConvertFile writes its two files itself before it gets
// here.
std::string WriteWhole(Format to, const SourceFont& font, const ConvertOptions& options, const std::string& family) {
  switch (to) {
    case Format::Psf:
      return options.psf1 ? WritePsf1(font) : WritePsf2(font);
    case Format::Bdf:
      return WriteBdf(font, family, options.bdfEncoding, true);
    case Format::Hex:
      return WriteHex(font, true);
    case Format::CHeader:
      return WriteCHeader(font, family);
    case Format::Otb:
      return WriteOtb(font, family, options.strikes);
    case Format::Png:
      return WritePngSheet(font);
    default:
      break;
  }
  throw ConvertError("Unbekannter Schrifttyp.");
}

}  // namespace

// Returns no type for BMFont and GFX files, whose extensions are not told apart here; those two
// have to come from the options.
std::optional<Format> FormatOf(const fs::path& file) {
  fs::path name = file.filename();
  const bool packed = IsGzipName(name);
  // "FONT.BDF.GZ" turns into "FONT.BDF", whose own extension then decides.
  if (packed) name = name.stem();
  const std::string ext = Lower(name.extension().string());
  if (ext == ".psf" || ext == ".psfu") return Format::Psf;
  if (ext == ".bdf") return Format::Bdf;
  if (ext == ".pcf") return Format::Pcf;
  // The order matters: the types above may carry .gz, those below may not. "x.psf.gz" is a PSF
  // font, but "x.ttf.gz" has no type.
  if (packed) return std::nullopt;
  if (ext == ".otb") return Format::Otb;
  if (ext == ".hex") return Format::Hex;
  if (ext == ".ttf" || ext == ".otf") return Format::Outline;
  if (ext == ".woff") return Format::Woff;
  if (ext == ".woff2") return Format::Woff2;
  for (const char* other : {".ttc", ".otc", ".dfont", ".pfa", ".pfb"}) {
    if (ext == other) return Format::OtherOutline;
  }
  if (ext == ".fnt") return Format::Fnt;
  if (ext == ".gl1") return Format::Gl1;
  if (ext == ".gl2") return Format::Gl2;
  if (ext == ".png") return Format::Png;
  if (ext == ".h") return Format::CHeader;
  return std::nullopt;
}

bool CanWrite(Format format) { return format != Format::Pcf && format != Format::OtherOutline; }

// ReadFont refuses the same two types with an error of its own, so the two lists have to agree.
bool CanRead(Format format) { return format != Format::CHeader && format != Format::Gfx; }

bool TakesStrikes(Format format) {
  return format == Format::Otb || format == Format::Outline || format == Format::Woff || format == Format::Woff2;
}

// Adds the collections and Type 1 fonts, which are scaled when read but are never a target and so
// take no strikes.
bool TakesSize(Format format) { return TakesStrikes(format) || format == Format::OtherOutline; }

bool IsKitFormat(Format format) { return format == Format::Fnt || format == Format::Gl1 || format == Format::Gl2; }

// The traced outline types are left out, so TTF, WOFF and WOFF2 targets go through the kit's 256
// codes even when the source holds more glyphs.
bool TakesWholeFonts(Format format) {
  return format == Format::Psf || format == Format::Bdf || format == Format::Hex || format == Format::CHeader ||
         format == Format::BmFont || format == Format::Otb || format == Format::Png;
}

// Leaves the rest of the request at its defaults: code page 437, the first face, not whole, and no
// way to reach neighbouring files, so a BMFont source is refused.
SourceFont ReadFont(Format format, const std::string& bytes, const std::string& name, std::optional<int> pixelSize) {
  ReadRequest request;
  request.pixelSize = pixelSize;
  return ReadFont(format, bytes, name, request);
}

SourceFont ReadFont(Format format, const std::string& bytes, const std::string& name, const ReadRequest& request) {
  switch (format) {
    case Format::Fnt:
      return ReadFnt(bytes, name);
    case Format::Gl1:
      return ReadGl1(bytes, name);
    case Format::Gl2:
      return ReadGl2(bytes, name);
    case Format::Psf:
      // Console and X11 fonts are often packed without saying so in the
      // name. (Unpacked apart, so that a font that is not packed is read
      // without a copy.)
      if (IsGzipData(bytes)) return ReadPsf(Gunzip(bytes, name), name);
      return ReadPsf(bytes, name);
    case Format::Bdf:
      if (IsGzipData(bytes)) return ReadBdf(Gunzip(bytes, name), name);
      return ReadBdf(bytes, name);
    case Format::Png:
      return ReadPngSheet(bytes, name);
    case Format::Pcf:
    case Format::Otb:
    case Format::Outline:
    case Format::Woff:
    case Format::Woff2:  // FreeType unwraps web fonts itself
    case Format::OtherOutline: {
      // A null code page asks for every glyph. Otherwise the pointer stays valid after the call,
      // as CodePage::Get keeps its tables for the life of the program; it throws for a number it
      // does not know.
      const FreeTypeRequest freeType{request.pixelSize, request.face,
                                     request.whole ? nullptr : &CodePage::Get(request.codePage)};
      if (IsGzipData(bytes)) return ReadFreeTypeFont(Gunzip(bytes, name), name, freeType);
      return ReadFreeTypeFont(bytes, name, freeType);
    }
    case Format::Hex:
      return ReadHex(bytes, name, request.whole);
    case Format::BmFont:
      // Standard input has no folder to look in, so ConvertFile leaves the function empty and the
      // font is refused here.
      if (!request.readBeside) throw ConvertError("Eine BMFont-Schrift liest glyphra-convert nur aus einer Datei, neben der ihre Seiten liegen.");
      return ReadBmFont(bytes, name, request.readBeside);
    case Format::CHeader:
    case Format::Gfx:
      throw ConvertError("C-Header liest glyphra-convert nicht, es schreibt sie nur.");
  }
  // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
  // when a new type is not handled.
  throw ConvertError("Unbekannter Schrifttyp.");
}

std::string WriteFont(Format format, const GlyphSet& set, const ConvertOptions& options, const std::string& family) {
  switch (format) {
    case Format::Fnt:
      return WriteFnt(set);
    case Format::Gl1:
      return WriteGl1(set);
    case Format::Gl2:
      return WriteGl2(set);
    case Format::Psf:
      return options.psf1 ? WritePsf1(set) : WritePsf2(set);
    case Format::Bdf:
      return WriteBdf(set, family, options.bdfEncoding);
    case Format::Png:
      return WritePngSheet(set);
    case Format::Hex:
      return WriteHex(set);
    case Format::Otb:
      return WriteOtb(set, family, options.strikes);
    case Format::CHeader:
      // The header and BMFont writers take a whole font, so the kit's set is first turned into
      // one.
      return WriteCHeader(KitAsWhole(set, false), family);
    case Format::Gfx:
      return WriteGfx(KitAsWhole(set, false), family);
    case Format::BmFont:
      // Only the descriptor fits into the one string returned; the page is dropped. ConvertFile
      // therefore calls WriteBmFont itself to get both.
      return WriteBmFont(KitAsWhole(set, false), family).descriptor;
    case Format::Outline:
      return WriteTtf(set, family, options.strikes);
    case Format::Woff:
      return WrapWoff(WriteTtf(set, family, options.strikes));
    case Format::Woff2:
      return WrapWoff2(WriteTtf(set, family, options.strikes));
    case Format::Pcf:
    case Format::OtherOutline:
      break;
  }
  throw ConvertError("Unbekannter Schrifttyp.");
}

std::optional<Format> FormatOfContent(const std::string& packed) {
  // Only the detection uses the unpacked copy; ReadFont unpacks the same bytes again. A damaged
  // gzip stream throws here, with "-" as the name of the input.
  const std::string bytes = IsGzipData(packed) ? Gunzip(packed, "»-«") : packed;
  // Input shorter than the signature compares as unequal, so empty input matches none of these.
  auto starts = [&](std::string_view magic) { return bytes.compare(0, magic.size(), magic) == 0; };
  if (IsPsf(bytes)) return Format::Psf;
  if (starts("STARTFONT")) return Format::Bdf;
  if (starts("\x89PNG\r\n\x1a\n")) return Format::Png;
  // The literal is split because f and c are hex digits: in one piece, "\x01fcp" would read them
  // into the escape.
  if (starts("\x01"
             "fcp")) return Format::Pcf;
  // The length is given because the signature starts with a zero byte. Taken as a C string it
  // would be empty, and an empty signature matches every input.
  if (starts(std::string_view("\0\1\0\0", 4)) || starts("OTTO") || starts("true")) return Format::Outline;
  if (starts("wOFF")) return Format::Woff;
  if (starts("wOF2")) return Format::Woff2;
  return std::nullopt;
}

std::vector<std::string> ConvertFile(const fs::path& source, const fs::path& target, const ConvertOptions& options) {
  const bool fromInput = source == "-", toOutput = target == "-";
  const std::string bytes = fromInput ? ReadStandardInput() : ReadInputFile(source);
  // A type given in the options wins. Without one, standard input is judged by its first bytes and
  // a file by its extension alone.
  const std::optional<Format> from = options.from ? options.from : fromInput ? FormatOfContent(bytes)
                                                                             : FormatOf(source);
  // The target "-" has no extension, so standard output needs its type from the options and
  // otherwise fails just below.
  const std::optional<Format> to = options.to ? options.to : FormatOf(target);
  if (!from) {
    throw ConvertError(fromInput ? "Der Typ der Standardeingabe ist nicht zu erkennen; --from sagt ihn (etwa --from gl1)."
                                 : "Der Typ der Quelle " + outside::Quoted(source.string()) + " ist an der Endung nicht zu erkennen.");
  }
  if (!to) throw ConvertError("Der Typ des Ziels " + outside::Quoted(target.string()) + " ist an der Endung nicht zu erkennen.");
  if (!CanWrite(*to)) throw ConvertError("In den Typ des Ziels " + outside::Quoted(target.string()) + " schreibt glyphra-convert nicht.");
  const std::string name = outside::Quoted(source.string());
  std::vector<std::string> notices;
  ReadRequest request{options.pixelSize, options.face, options.codePage, false, nullptr};
  if (!fromInput) {
    // Holds the source by reference, which is sound because the request does not outlive this
    // call. Pages are looked up relative to the source's folder, under the same checks and size
    // limit as the source.
    request.readBeside = [&source](const std::string& file) { return ReadInputFile(source.parent_path() / file); };
  }
  // Between two types that are not the kit's the font passes whole; --cp437
  // asks for the kit's codes.
  request.whole = !IsKitFormat(*from) && TakesWholeFonts(*to) && options.bdfEncoding == BdfEncoding::Unicode;
  SourceFont font = ReadFont(*from, bytes, name, request);
  font.codePage = options.codePage;
  const std::string family = toOutput ? "Glyphra" : Family(target);
  if (*to == Format::BmFont) {
    // The descriptor and its page beside it: the page first, so that a
    // descriptor never names a page that is not there.
    if (toOutput) throw ConvertError("Eine BMFont-Schrift sind zwei Dateien; sie lässt sich nicht in die Standardausgabe schreiben.");
    const BmFontFiles files = WriteBmFont(request.whole ? font : KitAsWhole(FitForKit(font, *to, options, name, notices), false), family);
    WriteOutputFile(target.parent_path() / files.pageName, files.page, &notices);
    WriteOutputFile(target, files.descriptor, &notices);
    return notices;
  }
  // The target's bytes are complete before any output begins, so a font that cannot be converted
  // leaves an existing target as it was.
  std::string written;
  if (request.whole) {
    PrepareWhole(font, *to, options, name, notices);
    written = WriteWhole(*to, font, options, family);
  } else {
    written = WriteFont(*to, FitForKit(font, *to, options, name, notices), options, family);
  }
  if (toOutput) {
    // Standard output has no name to show that it should be packed, so the option says so.
    // WriteOutputFile decides by the target's .gz instead.
    WriteStandardOutput(options.gzipOutput ? Gzip(written) : written);
  } else {
    WriteOutputFile(target, written, &notices);
  }
  return notices;
}

}  // namespace convert
