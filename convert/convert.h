#pragma once
// One conversion: read the source in the type its name tells, fit it into the
// kit's glyph set, write the target in the type its name tells.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "convert/bdf_format.h"
#include "convert/font_model.h"

namespace convert {

enum class Format {
  // clang-format off
  Fnt, Gl1, Gl2, Psf, Bdf, Png,
  // clang-format on
  Pcf,      // read only, through FreeType
  Otb,      // OpenType bitmap font
  Outline,  // TrueType or OpenType outlines: read at --size pixels; written traced from the pixels
  Hex,      // GNU Unifont's .hex
  Woff,     // web fonts: the outline font wrapped in WOFF 1
  Woff2,    // and in WOFF2
  OtherOutline,  // collections (.ttc, .otc), Mac (.dfont) and Type 1 fonts (.pfa, .pfb): read only, through FreeType
  BmFont,        // the games' bitmap font: a text descriptor and its PNG page
  CHeader,       // a C header of the glyphs' bitmaps, for devices (write only)
  Gfx,           // a C header in the GFX font layout of Arduino display libraries (write only)
};

struct ConvertOptions {
  bool crop = false;  // allow lossy steps
  bool psf1 = false;  // PSF targets in version 1 (else 2)
  BdfEncoding bdfEncoding = BdfEncoding::Unicode;
  std::optional<int> spacing;  // header values the target gets
  std::optional<int> spaceWidth;
  std::optional<int> pixelSize;    // --size: an outline font's pixel size, a bitmap strike
  std::optional<Format> from, to;  // the types, when not by the names' extensions
  bool gzipOutput = false;         // --to named a packed type: standard output is gzip-compressed
  std::vector<int> strikes = {1};  // --strikes: the embedded bitmaps of OpenType targets, as multiples
  int codePage = 437;              // --codepage: what the kit's codes stand for
  int face = 0;                    // --face: the font of a collection
};

// By extension, in any letter case: .fnt .gl1 .gl2 .psf .psfu .bdf .png .pcf
// .otb .ttf .otf .woff .woff2 .hex .h, the fonts only FreeType reads .ttc .otc
// .dfont .pfa .pfb, and .psf.gz .psfu.gz .bdf.gz .pcf.gz for gzip-compressed fonts.
std::optional<Format> FormatOf(const std::filesystem::path& file);
bool CanWrite(Format format);
bool CanRead(Format format);
// Whether the type holds embedded strikes (--strikes).
bool TakesStrikes(Format format);
// Whether --size means something for a source of this type.
bool TakesSize(Format format);

// How a source is read: the size and font of a collection FreeType draws;
// with `whole`, every glyph (else only those of the code page).
struct ReadRequest {
  std::optional<int> pixelSize;
  int face = 0;
  int codePage = 437;
  bool whole = false;
  // The bytes of a file beside the source (a BMFont's pages); none for standard input.
  std::function<std::string(const std::string&)> readBeside;
};

SourceFont ReadFont(Format format, const std::string& bytes, const std::string& name, const ReadRequest& request);
SourceFont ReadFont(Format format, const std::string& bytes, const std::string& name,
                    std::optional<int> pixelSize = std::nullopt);

// Whether the type is one of the kit's own (FNT, GL1, GL2): 256 glyphs of at most 8 x 31.
bool IsKitFormat(Format format);
// Whether a font of another type passes whole into this type (every glyph, any cell up to 64 x 64).
bool TakesWholeFonts(Format format);
// `family` names the font inside a BDF file.
std::string WriteFont(Format format, const GlyphSet& set, const ConvertOptions& options, const std::string& family);

// The type of a font by its first bytes (a gzip file unpacked first), for
// standard input; none for the kit's own files, which have no signature.
std::optional<Format> FormatOfContent(const std::string& bytes);

// The whole conversion; returns the notices for the user, throws ConvertError.
// A source or target "-" is standard input or output.
std::vector<std::string> ConvertFile(const std::filesystem::path& source, const std::filesystem::path& target,
                                     const ConvertOptions& options);

}  // namespace convert
