// Dispatch by file type, and the conversion from file to file.
#include "convert/convert.h"

#include "convert/file_io.h"
#include "convert/kit_formats.h"
#include "convert/png_sheet.h"
#include "convert/psf_format.h"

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
  if (packed) return std::nullopt;
  if (ext == ".fnt") return Format::Fnt;
  if (ext == ".gl1") return Format::Gl1;
  if (ext == ".gl2") return Format::Gl2;
  if (ext == ".png") return Format::Png;
  return std::nullopt;
}

SourceFont ReadFont(Format format, const std::string& bytes, const std::string& name) {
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
  }
  throw ConvertError("Unbekannter Schrifttyp.");
}

std::vector<std::string> ConvertFile(const fs::path& source, const fs::path& target, const ConvertOptions& options) {
  const std::optional<Format> from = FormatOf(source), to = FormatOf(target);
  if (!from) throw ConvertError("Der Typ der Quelle »" + source.string() + "« ist an der Endung nicht zu erkennen.");
  if (!to) throw ConvertError("Der Typ des Ziels »" + target.string() + "« ist an der Endung nicht zu erkennen.");
  const std::string name = "»" + source.string() + "«";
  std::vector<std::string> notices;
  const SourceFont font = ReadFont(*from, ReadInputFile(source), name);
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
  WriteOutputFile(target, WriteFont(*to, set, options, Family(target)));
  return notices;
}

}  // namespace convert
