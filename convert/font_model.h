#pragma once
// The two shapes a font takes inside the converter: a SourceFont as read from
// any file (cells of any size, any number of glyphs, optional Unicode code
// points), and a GlyphSet as the kit holds it (256 glyphs of at most 8 x 32
// pixels). FitToKit turns the one into the other and refuses lossy steps.
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace convert {

// Every failure the user is told about; the text is a German sentence.
class ConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kGlyphs = 256;
inline constexpr int kMaxWidth = 8;
inline constexpr int kMaxHeight = 32;
// Pixels a read font may hold in all its cells together (glyphs x width x height).
inline constexpr size_t kMaxSourcePixels = size_t(64) << 20;

struct SourceGlyph {
  std::vector<uint8_t> pixels;     // width x height, row by row, 1 = ink
  std::vector<char32_t> unicode;   // code points, when the font has a Unicode map
  long code = -1;                  // position or encoding, when it has none
};

// What a file says about the kit's header values, where it says anything.
struct FontHints {
  bool variable = false;           // per-glyph widths (GL2, proportional BDF)
  std::optional<int> spacing;      // blank columns after every glyph
  std::optional<int> spaceWidth;   // the gap a blank glyph leaves (GL2)
};

struct SourceFont {
  int width = 0;
  int height = 0;
  bool unicodeMapped = false;      // glyphs are found by code point, not by position
  std::vector<SourceGlyph> glyphs;
  FontHints hints;
};

struct GlyphSet {
  int height = 0;                  // rows per glyph, 1..32
  int width = 0;                   // cell width, 1..8
  bool variable = false;           // GL2-like: each glyph as wide as its ink
  int spacing = 1;
  int spaceWidth = 0;
  std::vector<uint8_t> rows;       // 256 x height bytes, bit 7 the leftmost pixel

  uint8_t Row(int code, int row) const { return rows[size_t(code) * height + row]; }
  uint8_t& Row(int code, int row) { return rows[size_t(code) * height + row]; }
};

// The ink width the kit's GL2 renderer gives a glyph: one more than its
// rightmost set column; 0 for a blank glyph.
int InkWidth(const GlyphSet& set, int code);
// The widest ink of all glyphs, at least 1.
int MaxInkWidth(const GlyphSet& set);

uint8_t ReverseBits(uint8_t byte);

// The code point a kit code stands for. Code 0 is U+0000 here (the console
// table shows it as a blank, but U+0020 belongs to code 32).
char32_t KitCodePoint(int code);

// Turns a read font into the kit's glyph set. Glyphs with ink that do not
// fit (cells wider than 8 or higher than 32 pixels, glyphs without a code
// 0..255) are a lossy step: refused with ConvertError unless `crop`, when
// the window that keeps the most ink is taken. Lines for the user about
// what was cut or left blank go to `notices`.
GlyphSet FitToKit(const SourceFont& font, bool crop, std::vector<std::string>& notices);

// Throws when `glyphs` cells of width x height exceed kMaxSourcePixels.
void CheckPixelBudget(size_t glyphs, int width, int height, const std::string& name);

// A GlyphSet as a SourceFont at position codes, for the kit's own readers.
SourceFont FromRows(int width, int height, const std::vector<uint8_t>& rows, bool bit0Leftmost);

}  // namespace convert
