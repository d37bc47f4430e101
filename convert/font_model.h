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
// The largest cell a font of another type passes whole in.
inline constexpr int kMaxWholeSide = 64;
// Pixels a read font may hold in all its cells together (glyphs x width x height).
inline constexpr size_t kMaxSourcePixels = size_t(64) << 20;

struct SourceGlyph {
  std::vector<uint8_t> pixels;    // width x height, row by row, 1 = ink
  std::vector<char32_t> unicode;  // code points, when the font has a Unicode map
  long code = -1;                 // position or encoding, when it has none
  std::optional<int> advance;     // pixels the pen moves after it, where the file says
  // Its code points are those of a stand-in (the VT100 line-drawing glyphs an
  // X11 font keeps at its control codes): taken only where the font has no
  // glyph of the character's own code.
  bool standIn = false;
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
  int codePage = 437;          // what codes 0..255 stand for in a font by position
  std::vector<SourceGlyph> glyphs;
  FontHints hints;
  std::string copyright, license;  // where the file names them, for OpenType targets
  std::string face;                // family and style, where the file names them (--info)
};

struct GlyphSet {
  int height = 0;         // rows per glyph, 1..32
  int width = 0;          // cell width, 1..8
  bool variable = false;  // GL2-like: each glyph as wide as its ink
  int spacing = 1;
  int spaceWidth = 0;
  int codePage = 437;         // the DOS code page the 256 codes stand for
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

// The code point a kit code stands for in code page 437. Code 0 is U+0000
// here (the console table shows it as a blank, but U+0020 belongs to code 32).
char32_t KitCodePoint(int code);

struct FitRules {
  bool cropInk = false;        // cutting ink is allowed (--crop)
  int maxHeight = kMaxHeight;  // rows the target can hold
  // A variable-width target: a glyph of a cell wider than 8 columns is
  // placed by its own ink, nearest its pen position, not in a common window.
  bool ownPlacement = false;
  int codePage = 437;      // the code page a font read by code point is read through
  std::string sourceName;  // the source as messages name it
};

// Turns a read font into the kit's glyph set. Glyphs without a place among
// the 256 codes are left out with a notice. Ink that does not fit (more than
// 8 columns, more than `maxHeight` rows) is refused with ConvertError naming
// the glyphs, unless `cropInk`, when the window that keeps the most ink is
// taken. A font read by code point without a character of the code page is
// refused. Lines for the user about what was cut or left blank go to `notices`.
GlyphSet FitToKit(const SourceFont& font, const FitRules& rules, std::vector<std::string>& notices);

// Throws when `glyphs` cells of width x height exceed kMaxSourcePixels.
void CheckPixelBudget(size_t glyphs, int width, int height, const std::string& name);

// The kit's glyph set as a whole font for the writers of other types: 256
// glyphs by their code points in the set's code page (each code's character,
// then, with `equivalents`, those a console shows with it), codes 0..255 as
// positions, GL2 advances as the kit's renderer moves its pen, the header
// values as hints.
SourceFont KitAsWhole(const GlyphSet& set, bool equivalents);

// A whole font's rows above the baseline: its own, else the row under most
// capital letters and digits.
int WholeAscent(const SourceFont& font);

// The rightmost column with ink of a cell glyph, plus one; 0 when blank.
int InkRight(const SourceFont& font, const SourceGlyph& glyph);

// The font in cells of width x height whose top left is cell column `left`,
// row `top` of the old ones (negative: blank columns or rows come in front);
// the ascent and pen position move with them. Returns the ink pixels that
// fall outside.
long Recell(SourceFont& font, int left, int top, int width, int height);

// A GlyphSet as a SourceFont at position codes, for the kit's own readers.
SourceFont FromRows(int width, int height, const std::vector<uint8_t>& rows, bool bit0Leftmost);

}  // namespace convert
