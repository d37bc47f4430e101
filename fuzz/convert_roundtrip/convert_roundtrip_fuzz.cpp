// A kit glyph set of arbitrary size and pixels, written by every writer of
// glyphra-convert (FNT, GL1, GL2, PSF 1 and 2, BDF, PNG sheets with their
// text chunk, Unifont hex, OpenType bitmaps) and read back by the reader of
// that type: what a type can hold comes back with the same glyphs. A set a
// writer cannot take is refused with a ConvertError, never anything else.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "convert/convert.h"
#include "convert/font_model.h"
#include "fuzz/fuzz_support.h"

namespace {

using convert::Format;

struct Writer {
  Format format;
  bool psf1;
  convert::BdfEncoding encoding;
};

constexpr Writer kWriters[] = {
    {Format::Fnt, false, convert::BdfEncoding::Unicode}, {Format::Gl1, false, convert::BdfEncoding::Unicode},
    {Format::Gl2, false, convert::BdfEncoding::Unicode}, {Format::Psf, false, convert::BdfEncoding::Unicode},
    {Format::Psf, true, convert::BdfEncoding::Unicode},  {Format::Bdf, false, convert::BdfEncoding::Unicode},
    {Format::Bdf, false, convert::BdfEncoding::Cp437},   {Format::Png, false, convert::BdfEncoding::Unicode},
    {Format::Hex, false, convert::BdfEncoding::Unicode}, {Format::Otb, false, convert::BdfEncoding::Unicode},
    {Format::Outline, false, convert::BdfEncoding::Unicode}, {Format::Woff, false, convert::BdfEncoding::Unicode},
    {Format::Woff2, false, convert::BdfEncoding::Unicode},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  convert::GlyphSet set;
  set.height = input.ConsumeIntegralInRange(1, 32);
  set.width = input.ConsumeIntegralInRange(1, 8);
  set.variable = input.ConsumeBool();
  set.spacing = input.ConsumeIntegralInRange(0, 255);
  set.spaceWidth = input.ConsumeIntegralInRange(0, 255);
  const uint8_t cell = uint8_t(0xFF00 >> set.width);  // the columns a cell of this width has
  set.rows.assign(256 * size_t(set.height), 0);
  for (uint8_t& row : set.rows) row = input.ConsumeIntegral<uint8_t>() & cell;

  bool blank = true;
  for (uint8_t row : set.rows) blank = blank && row == 0;

  for (const Writer& writer : kWriters) {
    // A set without a single pixel keeps its height only where the type
    // stores one; Unifont hex and OpenType bitmaps have a box of ink alone.
    if (blank && (writer.format == Format::Hex || writer.format == Format::Otb)) continue;
    convert::ConvertOptions options;
    options.psf1 = writer.psf1;
    options.bdfEncoding = writer.encoding;
    std::string bytes;
    try {
      bytes = convert::WriteFont(writer.format, set, options, "Fuzz");
    } catch (const convert::ConvertError&) {
      continue;  // a set this type cannot hold (Unifont: 16 rows only)
    }
    convert::GlyphSet back;
    try {
      const convert::SourceFont font = convert::ReadFont(
          writer.format, bytes, "F", convert::TakesSize(writer.format) ? std::optional<int>(set.height) : std::nullopt);
      convert::FitRules rules;
      rules.ownPlacement = writer.format == Format::Gl2 || font.hints.variable;
      std::vector<std::string> notices;
      back = convert::FitToKit(font, rules, notices);
    } catch (const convert::ConvertError&) {
      fuzz::Check(false);  // what a writer of the kit wrote, its reader reads
    }
    fuzz::Check(back.height == set.height);
    fuzz::Check(back.rows == set.rows);
  }
  return 0;
}
