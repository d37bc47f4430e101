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
// The kit's font loader reads at most 8174 bytes: 31 rows of 256 glyphs and the header.
inline constexpr int kMaxKitFileHeight = 31;
// The editor opens fonts of up to 20 rows.
inline constexpr int kMaxEditorHeight = 20;
// Pixels a read font may hold in all its cells together (glyphs x width x height).
inline constexpr size_t kMaxSourcePixels = size_t(64) << 20;

struct SourceGlyph {
  std::vector<uint8_t> pixels;    // width x height, row by row, 1 = ink
  std::vector<char32_t> unicode;  // code points, when the font has a Unicode map
  long code = -1;                 // position or encoding, when it has none
};

// What a file says about the kit's header values, where it says anything.
struct FontHints {
  bool variable = false;          // per-glyph widths (GL2, proportional BDF)
  std::optional<int> spacing;     // blank columns after every glyph
  std::optional<int> spaceWidth;  // the gap a blank glyph leaves (GL2)
};

struct SourceFont {
  int width = 0;
  int height = 0;
  bool unicodeMapped = false;  // glyphs are found by code point, not by position
  std::optional<int> ascent;   // cell rows above the baseline, where the file says
  int originColumn = 0;        // the cell column of a glyph's pen position
  size_t unplacedGlyphs = 0;   // glyphs the reader left out as they have no kit code
  std::vector<SourceGlyph> glyphs;
  FontHints hints;
  std::string copyright, license;  // where the file names them, for OpenType targets
};

struct GlyphSet {
  int height = 0;         // rows per glyph, 1..32
  int width = 0;          // cell width, 1..8
  bool variable = false;  // GL2-like: each glyph as wide as its ink
  int spacing = 1;
  int spaceWidth = 0;
  std::optional<int> ascent;  // rows above the baseline, when the source said
  std::vector<uint8_t> rows;  // 256 x height bytes, bit 7 the leftmost pixel
  std::string copyright, license;  // the source's, for OpenType targets

  uint8_t Row(int code, int row) const { return rows[size_t(code) * height + row]; }
  uint8_t& Row(int code, int row) { return rows[size_t(code) * height + row]; }
};

// The ink width the kit's GL2 renderer gives a glyph: one more than its
// rightmost set column; 0 for a blank glyph.
int InkWidth(const GlyphSet& set, int code);
// The widest ink of all glyphs, at least 1.
int MaxInkWidth(const GlyphSet& set);

uint8_t ReverseBits(uint8_t byte);

// Rows above the baseline: the source's, else the row below the capital
// letters and digits most of them end on.
int Ascent(const GlyphSet& set);

// The code point a kit code stands for. Code 0 is U+0000 here (the console
// table shows it as a blank, but U+0020 belongs to code 32).
char32_t KitCodePoint(int code);

struct FitRules {
  bool cropInk = false;        // cutting ink is allowed (--crop)
  int maxHeight = kMaxHeight;  // rows the target can hold
  // A variable-width target: a glyph of a cell wider than 8 columns is
  // placed by its own ink, nearest its pen position, not in a common window.
  bool ownPlacement = false;
};

// Turns a read font into the kit's glyph set. Glyphs without a place among
// the 256 codes are left out with a notice. Ink that does not fit (more than
// 8 columns, more than `maxHeight` rows) is refused with ConvertError naming
// the glyphs, unless `cropInk`, when the window that keeps the most ink is
// taken. Lines for the user about what was cut or left blank go to `notices`.
GlyphSet FitToKit(const SourceFont& font, const FitRules& rules, std::vector<std::string>& notices);

// Throws when `glyphs` cells of width x height exceed kMaxSourcePixels.
void CheckPixelBudget(size_t glyphs, int width, int height, const std::string& name);

// A GlyphSet as a SourceFont at position codes, for the kit's own readers.
SourceFont FromRows(int width, int height, const std::vector<uint8_t>& rows, bool bit0Leftmost);

}  // namespace convert
