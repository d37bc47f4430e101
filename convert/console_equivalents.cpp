// The table of equivalents: each code point stands in one list only, and
// none of them is a character code page 437 has itself.
#include "convert/console_equivalents.h"

#include <array>
#include <cstddef>
#include <unordered_map>

namespace convert {
namespace {

// Answers lookups in both directions between a code page 437 code and the other code points that
// share its glyph. The list inside Table() is the only source: ConsoleEquivalents returns
// references into the 256 slots built from it, and CodeOfEquivalent searches a hash map inverted
// from the same slots. Both are function-local statics, built on first use and not changed
// afterwards, so callers need no setup step and may keep the references while the program runs.
struct Entry {
  int code;
  std::vector<char32_t> codePoints;
};

// Spreads the sparse entries over one slot per code, so that a lookup is plain indexing; a code
// without an entry keeps an empty vector.
const std::array<std::vector<char32_t>, 256>& Table() {
  static const std::array<std::vector<char32_t>, 256> table = [] {
    const Entry entries[] = {
        {0x04, {U'\u25C6'}},                                                                    // ◆ black diamond
        {0x07, {U'\u25CF'}},                                                                    // ● black circle
        {0x10, {U'\u25B6'}},                                                                    // ▶ black right-pointing triangle
        {0x11, {U'\u25C0'}},                                                                    // ◀ black left-pointing triangle
        {0x20, {U'\u2002', U'\u2003', U'\u2009', U'\u200A'}},                                   // en, em, thin and hair space
        {0x22, {U'\u201C', U'\u201D', U'\u201E', U'\u201F', U'\u2033'}},                        // “ ” „ ‟ ″
        {0x27, {U'\u2018', U'\u2019', U'\u201A', U'\u201B', U'\u2032', U'\u00B4', U'\u02BC'}},  // ‘ ’ ‚ ‛ ′ ´ ʼ
        {0x2D, {U'\u00AD', U'\u2010', U'\u2011', U'\u2012', U'\u2013', U'\u2212'}},             // soft hyphen ‐ ‑ ‒ – −
        {0x3C, {U'\u2039'}},                                                                    // ‹
        {0x3E, {U'\u203A'}},                                                                    // ›
        {0x4B, {U'\u212A'}},                                                                    // Kelvin sign
        {0x5E, {U'\u02C6'}},                                                                    // ˆ
        {0x7E, {U'\u02DC'}},                                                                    // ˜
        {0x8F, {U'\u212B'}},                                                                    // Ångström sign
        {0xC4, {U'\u2014', U'\u2015'}},                                                         // — em dash, ― horizontal bar
        {0xE1, {U'\u03B2'}},                                                                    // β
        {0xE4, {U'\u2211'}},                                                                    // ∑ n-ary summation
        {0xE6, {U'\u03BC'}},                                                                    // μ Greek mu
        {0xEA, {U'\u2126'}},                                                                    // ohm sign
        {0xED, {U'\u03D5', U'\u2205', U'\u00F8'}},                                              // ϕ ∅ ø
        {0xEE, {U'\u2208'}},                                                                    // ∈
        {0xF8, {U'\u2218'}},                                                                    // ∘ ring operator
        {0xFE, {U'\u25AA'}},                                                                    // ▪
    };
    std::array<std::vector<char32_t>, 256> built;
    // This assigns and does not append: a second entry for 0x2D would drop the dashes of the
    // first. The index is unchecked, so codes must lie in 0..255.
    for (const Entry& entry : entries) built[entry.code] = entry.codePoints;
    return built;
  }();
  return table;
}

}  // namespace

// The mask keeps every int inside the table: 0x12D reads slot 0x2D.
const std::vector<char32_t>& ConsoleEquivalents(int code) { return Table()[std::size_t(code) & 0xff]; }

// Gives -1 for a character the table lacks, the code's own included: U+2013 yields 0x2D, the plain
// hyphen -1.
int CodeOfEquivalent(char32_t codePoint) {
  static const std::unordered_map<char32_t, int> codes = [] {
    std::unordered_map<char32_t, int> built;
    for (int code = 0; code < 256; ++code) {
      // emplace keeps the first value, so a code point listed under two codes would belong to the
      // lower one.
      for (char32_t cp : Table()[std::size_t(code)]) built.emplace(cp, code);
    }
    return built;
  }();
  auto found = codes.find(codePoint);
  return found == codes.end() ? -1 : found->second;
}

}  // namespace convert
