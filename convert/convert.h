#pragma once
// One conversion: read the source in the type its name tells, fit it into the
// kit's glyph set, write the target in the type its name tells.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "convert/bdf_format.h"
#include "convert/font_model.h"

namespace convert {

enum class Format { Fnt, Gl1, Gl2, Psf, Bdf, Png };

struct ConvertOptions {
  bool crop = false;                          // allow lossy steps
  bool psf1 = false;                          // PSF targets in version 1 (else 2)
  BdfEncoding bdfEncoding = BdfEncoding::Unicode;
  std::optional<int> spacing;                 // header values the target gets
  std::optional<int> spaceWidth;
};

// By extension, in any letter case: .fnt .gl1 .gl2 .psf .psfu .bdf .png, and
// .psf.gz .psfu.gz .bdf.gz for gzip-compressed fonts.
std::optional<Format> FormatOf(const std::filesystem::path& file);

SourceFont ReadFont(Format format, const std::string& bytes, const std::string& name);
// `family` names the font inside a BDF file.
std::string WriteFont(Format format, const GlyphSet& set, const ConvertOptions& options, const std::string& family);

// The whole conversion; returns the notices for the user, throws ConvertError.
std::vector<std::string> ConvertFile(const std::filesystem::path& source, const std::filesystem::path& target,
                                     const ConvertOptions& options);

}  // namespace convert
