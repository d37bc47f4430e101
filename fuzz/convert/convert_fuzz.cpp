// A font file of arbitrary bytes through glyphra-convert's readers (FNT, GL1,
// GL2, PSF 1 and 2, BDF, PNG sheets, Unifont hex, BMFont, and FreeType's PCF
// and OpenType, also as WOFF and WOFF2; PSF, BDF and PCF also gzip-compressed;
// and the type told by the content, as for standard input), whole or not, then
// fitted into the kit's glyph set and written in every type. A file it cannot
// take must be refused with a ConvertError, never with anything else.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "convert/convert.h"
#include "convert/font_model.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using convert::Format;
  // The last entry stands for the type told by the content.
  static const Format kFormats[] = {Format::Fnt, Format::Gl1, Format::Gl2, Format::Psf, Format::Bdf,
                                    Format::Png, Format::Hex, Format::Pcf, Format::Outline,
                                    Format::Otb, Format::Woff, Format::Woff2, Format::BmFont,
                                    Format::CHeader, Format::Gfx, Format::Fnt};
  FuzzedDataProvider input(data, size);
  const size_t chosen = input.ConsumeIntegralInRange<size_t>(0, std::size(kFormats) - 1);
  convert::FitRules rules;
  rules.cropInk = input.ConsumeBool();
  rules.ownPlacement = input.ConsumeBool();
  convert::ReadRequest request;
  request.whole = input.ConsumeBool();
  const std::string bytes = input.ConsumeRemainingBytesAsString();
  std::optional<Format> format = kFormats[chosen];
  if (chosen == std::size(kFormats) - 1) {
    try {
      format = convert::FormatOfContent(bytes);
    } catch (const convert::ConvertError&) {
      return 0;  // a damaged gzip stream
    }
    if (!format) return 0;
  }
  // Outlines at 8 pixels; bitmap fonts at their own strike, which a size would pick among.
  if (*format == Format::Outline || *format == Format::Woff || *format == Format::Woff2) request.pixelSize = 8;
  request.readBeside = [&bytes](const std::string&) { return bytes; };  // a BMFont's page: the same bytes

  convert::GlyphSet set;
  try {
    const convert::SourceFont font = convert::ReadFont(*format, bytes, "F", request);
    std::vector<std::string> notices;
    set = convert::FitToKit(font, rules, notices);
  } catch (const convert::ConvertError&) {
    return 0;  // refused with a sentence for the user
  }
  fuzz::Check(set.height >= 1 && set.height <= 32 && set.width >= 1 && set.width <= 8);
  fuzz::Check(set.rows.size() == 256 * static_cast<size_t>(set.height));
  convert::ConvertOptions options;
  for (size_t i = 0; i + 1 < std::size(kFormats); ++i) {
    const Format target = kFormats[i];
    if (!convert::CanWrite(target)) continue;
    try {
      (void)convert::WriteFont(target, set, options, "F");
    } catch (const convert::ConvertError&) {
      // A set the target type cannot hold is refused the same way.
    }
  }
  return 0;
}
