// Dispatch by file type, and the conversion from file to file.
#include "convert/convert.h"

#include <string_view>

#include "convert/file_io.h"
#include "convert/freetype_font.h"
#include "convert/hex_format.h"
#include "convert/kit_formats.h"
#include "convert/otb_format.h"
#include "convert/png_sheet.h"
#include "convert/psf_format.h"
#include "convert/ttf_format.h"
#include "convert/woff_format.h"

namespace fs = std::filesystem;

namespace convert {
namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool IsGzipData(const std::string& bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f && static_cast<unsigned char>(bytes[1]) == 0x8b;
}

// The file name without its type extensions, for the BDF font name.
std::string Family(const fs::path& file) {
  fs::path stem = file.filename();
  if (IsGzipName(stem)) stem = stem.stem();
  return stem.stem().string();
}

}  // namespace

std::optional<Format> FormatOf(const fs::path& file) {
  fs::path name = file.filename();
  const bool packed = IsGzipName(name);
  if (packed) name = name.stem();
  const std::string ext = Lower(name.extension().string());
  if (ext == ".psf" || ext == ".psfu") return Format::Psf;
  if (ext == ".bdf") return Format::Bdf;
  if (ext == ".pcf") return Format::Pcf;
  if (packed) return std::nullopt;
  if (ext == ".otb") return Format::Otb;
  if (ext == ".hex") return Format::Hex;
  if (ext == ".ttf" || ext == ".otf") return Format::Outline;
  if (ext == ".woff") return Format::Woff;
  if (ext == ".woff2") return Format::Woff2;
  if (ext == ".fnt") return Format::Fnt;
  if (ext == ".gl1") return Format::Gl1;
  if (ext == ".gl2") return Format::Gl2;
  if (ext == ".png") return Format::Png;
  return std::nullopt;
}

bool CanWrite(Format format) { return format != Format::Pcf; }

bool TakesStrikes(Format format) {
  return format == Format::Otb || format == Format::Outline || format == Format::Woff || format == Format::Woff2;
}

bool TakesSize(Format format) { return TakesStrikes(format); }

SourceFont ReadFont(Format format, const std::string& bytes, const std::string& name, std::optional<int> pixelSize) {
  switch (format) {
    case Format::Fnt:
      return ReadFnt(bytes, name);
    case Format::Gl1:
      return ReadGl1(bytes, name);
    case Format::Gl2:
      return ReadGl2(bytes, name);
    case Format::Psf:
      // Console fonts are often packed without saying so in the name.
      return ReadPsf(IsGzipData(bytes) ? Gunzip(bytes, name) : bytes, name);
    case Format::Bdf:
      return ReadBdf(IsGzipData(bytes) ? Gunzip(bytes, name) : bytes, name);
    case Format::Png:
      return ReadPngSheet(bytes, name);
    case Format::Pcf:
    case Format::Otb:
    case Format::Outline:
    case Format::Woff:
    case Format::Woff2:  // FreeType unwraps web fonts itself
      return ReadFreeTypeFont(IsGzipData(bytes) ? Gunzip(bytes, name) : bytes, name, pixelSize);
    case Format::Hex:
      return ReadHex(bytes, name);
  }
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
    case Format::Outline:
      return WriteTtf(set, family, options.strikes);
    case Format::Woff:
      return WrapWoff(WriteTtf(set, family, options.strikes));
    case Format::Woff2:
      return WrapWoff2(WriteTtf(set, family, options.strikes));
    case Format::Pcf:
      break;
  }
  throw ConvertError("Unbekannter Schrifttyp.");
}

std::optional<Format> FormatOfContent(const std::string& packed) {
  const std::string bytes = IsGzipData(packed) ? Gunzip(packed, "»-«") : packed;
  auto starts = [&](std::string_view magic) { return bytes.compare(0, magic.size(), magic) == 0; };
  if (IsPsf(bytes)) return Format::Psf;
  if (starts("STARTFONT")) return Format::Bdf;
  if (starts("\x89PNG\r\n\x1a\n")) return Format::Png;
  if (starts("\x01"
             "fcp")) return Format::Pcf;
  if (starts(std::string_view("\0\1\0\0", 4)) || starts("OTTO") || starts("true")) return Format::Outline;
  if (starts("wOFF")) return Format::Woff;
  if (starts("wOF2")) return Format::Woff2;
  return std::nullopt;
}

std::vector<std::string> ConvertFile(const fs::path& source, const fs::path& target, const ConvertOptions& options) {
  const bool fromInput = source == "-", toOutput = target == "-";
  const std::string bytes = fromInput ? ReadStandardInput() : ReadInputFile(source);
  const std::optional<Format> from = options.from ? options.from : fromInput ? FormatOfContent(bytes)
                                                                             : FormatOf(source);
  const std::optional<Format> to = options.to ? options.to : FormatOf(target);
  if (!from) {
    throw ConvertError(fromInput ? "Der Typ der Standardeingabe ist nicht zu erkennen; --from sagt ihn (etwa --from gl1)."
                                 : "Der Typ der Quelle »" + source.string() + "« ist an der Endung nicht zu erkennen.");
  }
  if (!to) throw ConvertError("Der Typ des Ziels »" + target.string() + "« ist an der Endung nicht zu erkennen.");
  if (!CanWrite(*to)) throw ConvertError("In den Typ des Ziels »" + target.string() + "« schreibt glyphra-convert nicht.");
  const std::string name = "»" + source.string() + "«";
  std::vector<std::string> notices;
  const SourceFont font = ReadFont(*from, bytes, name, options.pixelSize);
  const bool kitTarget = *to == Format::Fnt || *to == Format::Gl1 || *to == Format::Gl2;
  FitRules rules;
  rules.cropInk = options.crop;
  rules.maxHeight = kitTarget ? kMaxKitFileHeight : kMaxHeight;
  rules.ownPlacement = *to == Format::Gl2 || font.hints.variable;
  GlyphSet set = FitToKit(font, rules, notices);
  if (kitTarget && set.height > kMaxEditorHeight) {
    notices.push_back("Hinweis: Die Schrift hat " + std::to_string(set.height) + " Zeilen; der Editor öffnet nur Schriften bis " +
                      std::to_string(kMaxEditorHeight) + " Zeilen.");
  }
  if (options.spacing) set.spacing = *options.spacing;
  if (options.spaceWidth) set.spaceWidth = *options.spaceWidth;
  const std::string written = WriteFont(*to, set, options, toOutput ? "Glyphra" : Family(target));
  if (toOutput) {
    WriteStandardOutput(options.gzipOutput ? Gzip(written) : written);
  } else {
    WriteOutputFile(target, written);
  }
  return notices;
}

}  // namespace convert
