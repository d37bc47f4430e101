// Fitting read fonts into the kit's 256 glyphs of at most 8 x 32 pixels.
#include "convert/font_model.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdlib>
#include <unordered_map>

#include "convert/code_page.h"
#include "base/cp437.h"

namespace convert {
namespace {

// The start of a window of `size` cells out of `total` that keeps the most
// ink (`ink[i]` = ink pixels in cell i); among equals the one nearest
// `preferred` (the centre when none is given).
int BestWindow(const std::vector<long>& ink, int size, std::optional<int> preferred = std::nullopt) {
  // With room for everything the window starts at 0. Otherwise every start from 0 to total - size
  // is tried and its ink summed anew.
  const int total = int(ink.size());
  if (total <= size) return 0;
  int best = 0;
  long bestKept = -1;
  // The clamp keeps the wish among the possible starts: 12 cells and a window of 8 allow 0 to 4,
  // the centre is 2, and a preferred 9 becomes 4.
  const int centre = std::clamp(preferred.value_or((total - size) / 2), 0, total - size);
  for (int start = 0; start + size <= total; ++start) {
    long kept = 0;
    for (int i = start; i < start + size; ++i) kept += ink[i];
    // As bestKept begins at -1, the first start is taken even without ink. With 12 blank cells and
    // a window of 8 all starts tie at 0 and the choice moves 0, 1, 2 and stays there. At equal
    // distance the lower start wins.
    if (kept > bestKept || (kept == bestKept && std::abs(start - centre) < std::abs(best - centre))) {
      best = start;
      bestKept = kept;
    }
  }
  return best;
}

bool HasInk(const SourceGlyph& glyph) {
  return std::any_of(glyph.pixels.begin(), glyph.pixels.end(), [](uint8_t p) { return p != 0; });
}

// For each kit code the index of its glyph in `font`, or -1.
std::array<int, kGlyphs> ChooseGlyphs(const SourceFont& font, const CodePage& page) {
  std::array<int, kGlyphs> chosen;
  chosen.fill(-1);
  if (!font.unicodeMapped) {
    for (size_t g = 0; g < font.glyphs.size(); ++g) {
      const long code = font.glyphs[g].code;
      // The first glyph of a position keeps it; later duplicates and codes outside 0 to 255 get no
      // place, and Select counts them as dropped if they have ink.
      if (code >= 0 && code < kGlyphs && chosen[code] < 0) chosen[code] = int(g);
    }
    return chosen;
  }
  // The glyph that claims a code's own code point first (a stand-in only
  // where no glyph of the font's own does); then one that claims a
  // look-alike of it (the ohm sign for omega, and so on).
  std::unordered_map<char32_t, int> byCodePoint;
  for (bool standIns : {false, true}) {
    for (size_t g = 0; g < font.glyphs.size(); ++g) {
      if (font.glyphs[g].standIn != standIns) continue;
      for (char32_t cp : font.glyphs[g].unicode) byCodePoint.emplace(cp, int(g));
    }
  }
  for (int code = 0; code < kGlyphs; ++code) {
    auto found = byCodePoint.find(page.CodePoint(code));
    if (found != byCodePoint.end()) chosen[code] = found->second;
  }
  // Goes the other way, from the font's code points to codes, and fills only codes still empty, so
  // an exact match is never displaced. One glyph may end up serving several codes.
  for (size_t g = 0; g < font.glyphs.size(); ++g) {
    for (char32_t cp : font.glyphs[g].unicode) {
      // U+0000 is not looked up here.
      const int code = cp == 0 ? -1 : page.CodeOf(cp);
      if (code >= 0 && chosen[code] < 0) chosen[code] = int(g);
    }
  }
  // Last, a glyph of a character a console shows with the code (▶ for ►).
  for (int code = 0; code < kGlyphs; ++code) {
    for (char32_t cp : page.Equivalents(code)) {
      auto found = byCodePoint.find(cp);
      // The order of page.Equivalents decides: once a code has a glyph, the later ones are passed
      // over.
      if (chosen[code] < 0 && found != byCodePoint.end()) chosen[code] = found->second;
    }
  }
  return chosen;
}

// Shows at most 12 codes and sums up the rest: 15 codes give 12 numbers and " und 3 weitere".
std::string CodeList(const std::vector<int>& codes) {
  std::string text;
  for (size_t i = 0; i < codes.size() && i < 12; ++i) text += (i ? ", " : "") + std::to_string(codes[i]);
  if (codes.size() > 12) text += " und " + std::to_string(codes.size() - 12) + " weitere";
  return text;
}

// A kit code for the user: its character and its number.
std::string GlyphName(int code, const CodePage& page) {
  std::string name = "»";
  // Code 0 is shown as a blank, which keeps a NUL character out of the message.
  machine::AppendUtf8(name, code == 0 ? U' ' : page.CodePoint(code));
  return name + "« (" + std::to_string(code) + ")";
}

// Which glyphs the codes took, which codes have none, how many glyphs with
// ink stay out.
struct Selection {
  std::vector<bool> used;
  std::vector<int> missing;
  size_t droppedGlyphs = 0;
};

// Turns the choice by code into a view by glyph. PlaceWindows needs `used` to measure only the ink
// that will be copied; Report needs the other two for its notices.
Selection Select(const SourceFont& font, const std::array<int, kGlyphs>& chosen) {
  Selection selection;
  selection.used.assign(font.glyphs.size(), false);
  for (int code = 0; code < kGlyphs; ++code) {
    if (chosen[code] >= 0) {
      selection.used[chosen[code]] = true;
    } else if (code != 0 || !font.unicodeMapped) {
      selection.missing.push_back(code);  // U+0000 is a control character: fonts by code point rarely draw it
    }
  }
  // Begins with the glyphs the reader itself left out, then adds those no code took. Blank ones
  // among the latter are not counted, since nothing visible is lost.
  selection.droppedGlyphs = font.unplacedGlyphs;
  for (size_t g = 0; g < font.glyphs.size(); ++g) {
    if (!selection.used[g] && HasInk(font.glyphs[g])) ++selection.droppedGlyphs;
  }
  return selection;
}

// The kit's cell inside the source's: its size, its top row, and each
// chosen glyph's first column.
struct Windows {
  int width = 0, height = 0, top = 0;
  std::vector<int> leftOf;  // by glyph; -1 for glyphs not chosen
};

// The first column of a window of `width` that holds all of glyph `g`'s ink
// as near its pen position as it can (the most of it, when it is wider).
int OwnWindow(const SourceFont& font, size_t g, int width) {
  const auto& pixels = font.glyphs[g].pixels;
  std::vector<long> ink(font.width, 0);
  // These start values are crossed on purpose: a blank glyph leaves `end` below `first`, which the
  // test after the loops uses to tell that there is no ink.
  int first = font.width, end = 0;
  for (int y = 0; y < font.height; ++y) {
    for (int x = 0; x < font.width; ++x) {
      if (!pixels[size_t(y) * font.width + x]) continue;
      ++ink[x];
      first = std::min(first, x);
      end = std::max(end, x + 1);
    }
  }
  int start = font.originColumn;
  // Ink in columns 5 to 10 (first 5, end 11) fits a window of 8 that starts at 3, 4 or 5; a pen
  // position of 0 gives 3, one of 4 gives 4. The width test also ensures that the lower bound of
  // the clamp is not above the upper one.
  if (end > first) start = end - first <= width ? std::clamp(start, end - width, first) : BestWindow(ink, width, start);
  // Keeps the window inside the cell, as CopyWindows reads its columns unchecked. Ink that fits
  // the window stays in it, because the ink itself lies within the cell.
  return std::clamp(start, 0, font.width - width);
}

// One window for all glyphs, where the chosen glyphs' ink is thickest
// (each glyph counted once); into a variable-width target from a cell wider
// than 8, a window of its own for each glyph.
Windows PlaceWindows(const SourceFont& font, const std::vector<bool>& used, const FitRules& rules) {
  // Ink per column and per row, summed over the chosen glyphs only, so that glyphs left out do not
  // pull the window towards them.
  std::vector<long> columnInk(font.width, 0), rowInk(font.height, 0);
  for (size_t g = 0; g < font.glyphs.size(); ++g) {
    if (!used[g]) continue;
    const auto& pixels = font.glyphs[g].pixels;
    for (int y = 0; y < font.height; ++y) {
      for (int x = 0; x < font.width; ++x) {
        if (pixels[size_t(y) * font.width + x]) {
          ++columnInk[x];
          ++rowInk[y];
        }
      }
    }
  }
  Windows windows;
  windows.width = std::min(font.width, kMaxWidth);
  windows.height = std::min(font.height, rules.maxHeight);
  // Rows prefer the centre on a tie, columns the pen position. The top is common to all glyphs
  // even with own placement; otherwise they would no longer share a baseline.
  windows.top = BestWindow(rowInk, windows.height);
  const int commonLeft = BestWindow(columnInk, windows.width, font.originColumn);
  // In a cell of at most 8 columns the window is the whole cell, so there is nothing to place.
  const bool ownPlacement = rules.ownPlacement && font.width > kMaxWidth;
  windows.leftOf.assign(font.glyphs.size(), -1);
  for (size_t g = 0; g < font.glyphs.size(); ++g) {
    if (used[g]) windows.leftOf[g] = ownPlacement ? OwnWindow(font, g, windows.width) : commonLeft;
  }
  return windows;
}

// What the windows cut: pixels (each glyph counted once) and the codes.
struct Cut {
  long lostPixels = 0;
  std::vector<int> codes;
};

// Packs each chosen glyph's window into the rows of its code and measures the ink left outside.
// `set` must already have its height and its zeroed rows; codes without a glyph are skipped and
// stay blank.
Cut CopyWindows(const SourceFont& font, const std::array<int, kGlyphs>& chosen, const Windows& windows, GlyphSet& set) {
  Cut cut;
  std::vector<bool> counted(font.glyphs.size(), false);
  for (int code = 0; code < kGlyphs; ++code) {
    const int g = chosen[code];
    if (g < 0) continue;
    const int left = windows.leftOf[g];
    const auto& pixels = font.glyphs[g].pixels;
    long kept = 0;
    for (int r = 0; r < windows.height; ++r) {
      uint8_t byte = 0;
      for (int k = 0; k < windows.width; ++k) {
        if (pixels[size_t(windows.top + r) * font.width + left + k]) {
          // Column 0 goes to bit 7: k = 0 sets 0x80, k = 2 sets 0x20. A window of at most 8
          // columns fits the one byte.
          byte |= uint8_t(0x80 >> k);
          ++kept;
        }
      }
      set.Row(code, r) = byte;
    }
    // Counts the whole cell and subtracts what was kept. Only values of exactly 1 are counted
    // here, whereas the copy takes any nonzero pixel, so readers must store ink as 1.
    const long lost = long(std::count(pixels.begin(), pixels.end(), uint8_t(1))) - kept;
    if (lost > 0) {
      cut.codes.push_back(code);
      // A glyph that serves two codes is listed under both, but its lost pixels enter the sum
      // once.
      if (!counted[g]) cut.lostPixels += lost;
    }
    counted[g] = true;
  }
  return cut;
}

// Refuses a cut without --crop; else tells what was cut, narrowed, left out or left blank.
void Report(const SourceFont& font, const FitRules& rules, const Windows& windows, const Cut& cut,
            const Selection& selection, const CodePage& page, std::vector<std::string>& notices) {
  // A window is smaller than the cell only if one of these two limits is exceeded, so whenever
  // pixels are lost there is at least one reason to name.
  std::vector<std::string> reasons;
  if (font.width > kMaxWidth) {
    reasons.push_back("die Zellen sind " + std::to_string(font.width) + " Pixel breit (höchstens 8)");
  }
  if (font.height > rules.maxHeight) {
    reasons.push_back("die Zellen sind " + std::to_string(font.height) + " Pixel hoch (höchstens " +
                      std::to_string(rules.maxHeight) +
                      (rules.maxHeight == kMaxKitFileHeight ? ", mehr liest das Kit nicht)" : ")"));
  }
  std::string joined;
  for (const std::string& reason : reasons) joined += (joined.empty() ? "" : "; ") + reason;
  if (cut.lostPixels > 0) {
    std::string names;
    for (int code : cut.codes) names += (names.empty() ? "" : ", ") + GlyphName(code, page);
    const std::string loss = std::to_string(cut.lostPixels) + " Pixel fallen weg, in " + std::to_string(cut.codes.size()) +
                             (cut.codes.size() == 1 ? " Glyphe: " : " Glyphen: ") + names;
    // Thrown before any notice is added here; the caller gets the explanation in the exception
    // alone.
    if (!rules.cropInk) throw ConvertError("Verlustbehaftet: " + joined + "; " + loss + ". Mit --crop wird trotzdem umgewandelt.");
    notices.push_back("Beschnitten: " + joined + "; " + loss + ".");
  } else if (!reasons.empty()) {
    // The cell was too large, but only blank columns or rows fell away, so this needs no --crop.
    notices.push_back("Hinweis: " + joined + "; die Zellen wurden ohne Verlust auf " + std::to_string(windows.width) + " x " +
                      std::to_string(windows.height) + " verkleinert.");
  }
  const size_t dropped = selection.droppedGlyphs;
  if (dropped > 0) {
    notices.push_back("Hinweis: " + std::to_string(dropped) +
                      (dropped == 1 ? " Glyphe mit Pixeln hat" : " Glyphen mit Pixeln haben") +
                      (font.unicodeMapped ? " keinen Platz in der " + page.Name() : std::string(" keinen Code von 0 bis 255")) +
                      " und " + (dropped == 1 ? "bleibt" : "bleiben") + " draußen.");
  }
  const std::vector<int>& missing = selection.missing;
  if (!missing.empty()) {
    notices.push_back("Hinweis: " + std::to_string(missing.size()) +
                      (missing.size() == 1 ? " Code hat" : " Codes haben") +
                      " keine Glyphe in der Quelle und " + (missing.size() == 1 ? "bleibt" : "bleiben") +
                      " leer: " + CodeList(missing) + ".");
  }
}

}  // namespace

// ORs all rows into one byte, whose lowest set bit is the rightmost inked column. Rows 0xC0 and
// 0x10 give 0xD0 with four zero bits at the end, so the width is 8 - 4 = 4. Blank columns on the
// left count as part of the width.
int InkWidth(const GlyphSet& set, int code) {
  uint8_t all = 0;
  for (int r = 0; r < set.height; ++r) all |= set.Row(code, r);
  return all == 0 ? 0 : 8 - std::countr_zero(all);
}

int MaxInkWidth(const GlyphSet& set) {
  // Starting from 1 keeps the result positive for a set without any ink.
  int widest = 1;
  for (int code = 0; code < kGlyphs; ++code) widest = std::max(widest, InkWidth(set, code));
  return widest;
}

// Mirrors a row between the two bit orders: 0x01 becomes 0x80, 0x06 becomes 0x60.
uint8_t ReverseBits(uint8_t byte) {
  uint8_t out = 0;
  for (int k = 0; k < 8; ++k) {
    if (byte & (1 << k)) out |= uint8_t(0x80 >> k);
  }
  return out;
}

char32_t KitCodePoint(int code) { return code == 0 ? U'\0' : machine::Cp437ToUnicode(uint8_t(code)); }

namespace {

// The baseline most of `baselines` (rows under the ink) sit on.
int CommonBaseline(std::vector<int> baselines, int height) {
  // Without a letter or digit to measure, a quarter of the height is left below the baseline: 16
  // rows give 12, 14 rows give 11.
  if (baselines.empty()) return height - height / 4;
  std::sort(baselines.begin(), baselines.end());
  // The most frequent; among equals the lower one, so that no letter hangs below it.
  int best = baselines.back(), bestCount = 0;
  // After sorting, equal values stand together and each round takes one run from i to j. For 12,
  // 12, 13, 13 both runs count 2, and >= lets the later, larger 13 win.
  for (size_t i = 0; i < baselines.size();) {
    size_t j = i;
    while (j < baselines.size() && baselines[j] == baselines[i]) ++j;
    if (int(j - i) >= bestCount) {
      best = baselines[i];
      bestCount = int(j - i);
    }
    i = j;
  }
  return best;
}

}  // namespace

int Ascent(const GlyphSet& set) {
  // A stated ascent is used without looking at the glyphs, only held within the cell.
  if (set.ascent) return std::clamp(*set.ascent, 0, set.height);
  std::vector<int> baselines;
  for (int code = 0; code < kGlyphs; ++code) {
    if (!std::isupper(code) && !std::isdigit(code)) continue;
    for (int r = set.height - 1; r >= 0; --r) {
      if (set.Row(code, r) != 0) {
        // The row index becomes a number of rows: ink ending in row 11 means a baseline with 12
        // rows above it. Blank glyphs add no value.
        baselines.push_back(r + 1);
        break;
      }
    }
  }
  return CommonBaseline(std::move(baselines), set.height);
}

// Does for cells of any size what Ascent does for packed rows, with the same fallback through
// CommonBaseline.
int WholeAscent(const SourceFont& font) {
  if (font.ascent) return std::clamp(*font.ascent, 0, font.height);
  std::vector<int> baselines;
  for (const SourceGlyph& glyph : font.glyphs) {
    // Only a mapped glyph's first code point counts; one without code points gets -1 and is
    // skipped.
    const long c = font.unicodeMapped ? (glyph.unicode.empty() ? -1 : long(glyph.unicode[0])) : glyph.code;
    // The range test has to come first, since isupper and isdigit are defined only for unsigned
    // char values and EOF, not for arbitrary code points.
    if (c < 0 || c > 127 || (!std::isupper(int(c)) && !std::isdigit(int(c)))) continue;
    for (int r = font.height - 1; r >= 0; --r) {
      const auto row = glyph.pixels.begin() + long(r) * font.width;
      if (std::find(row, row + font.width, uint8_t(1)) != row + font.width) {
        baselines.push_back(r + 1);
        break;
      }
    }
  }
  return CommonBaseline(std::move(baselines), font.height);
}

int InkRight(const SourceFont& font, const SourceGlyph& glyph) {
  int right = 0;
  for (int y = 0; y < font.height; ++y) {
    // Each row is searched from the right and only down to the widest ink found so far, since
    // columns further left cannot raise the result.
    for (int x = font.width - 1; x >= right; --x) {
      if (glyph.pixels[size_t(y) * font.width + x]) {
        right = x + 1;
        break;
      }
    }
  }
  return right;
}

// Each inked pixel moves by (-left, -top): with left = -2, column 0 goes to column 2. The font is
// changed in place; glyph advances stay as they were.
long Recell(SourceFont& font, int left, int top, int width, int height) {
  long lost = 0;
  for (SourceGlyph& glyph : font.glyphs) {
    // A new buffer is needed because the row length changes. font.width and font.height keep their
    // old values until the last glyph is done, as the loops index the old pixels by them.
    std::vector<uint8_t> cells(size_t(width) * height, 0);
    for (int y = 0; y < font.height; ++y) {
      for (int x = 0; x < font.width; ++x) {
        if (!glyph.pixels[size_t(y) * font.width + x]) continue;
        const int nx = x - left, ny = y - top;
        if (nx >= 0 && ny >= 0 && nx < width && ny < height) {
          cells[size_t(ny) * width + nx] = 1;
        } else {
          ++lost;
        }
      }
    }
    glyph.pixels = std::move(cells);
  }
  // Rows removed at the top shorten the ascent: 12 with top = 2 becomes 10. The pen column below
  // is not clamped and may become negative.
  if (font.ascent) font.ascent = std::clamp(*font.ascent - top, 0, height);
  font.originColumn -= left;
  font.width = width;
  font.height = height;
  return lost;
}

SourceFont KitAsWhole(const GlyphSet& set, bool equivalents) {
  const CodePage& page = CodePage::Get(set.codePage);
  // The set keeps its leftmost pixel in bit 7, hence false. FromRows also makes one glyph per
  // code, in order, which the loop below relies on when it indexes by code.
  SourceFont font = FromRows(set.width, set.height, set.rows, false);
  font.unicodeMapped = true;
  font.codePage = set.codePage;
  // The ascent is therefore filled in even where the source gave none, measured from the letters
  // and digits.
  font.ascent = Ascent(set);
  font.hints.variable = set.variable;
  font.hints.spacing = set.spacing;
  font.hints.spaceWidth = set.spaceWidth;
  for (int code = 0; code < kGlyphs; ++code) {
    SourceGlyph& glyph = font.glyphs[code];
    glyph.unicode = {page.CodePoint(code)};
    // The code's own character stays first; WholeAscent, for one, looks only at the first code
    // point.
    if (equivalents) glyph.unicode.insert(glyph.unicode.end(), page.Equivalents(code).begin(), page.Equivalents(code).end());
    if (set.variable) {
      const int ink = InkWidth(set, code);
      // Ink of 5 with a spacing of 1 advances 6. A blank glyph takes spaceWidth less the spacing,
      // 8 - 1 = 7, and never less than 0. In a fixed-width set the advance stays empty.
      glyph.advance = ink > 0 ? ink + set.spacing : std::max(0, set.spaceWidth - set.spacing);
    }
  }
  return font;
}

// Runs in a fixed order: choose a glyph per code, derive which glyphs are used and which codes are
// empty, place the windows by the used ink, copy, then report. Report may still refuse the result,
// so the finished set is returned only after it.
GlyphSet FitToKit(const SourceFont& font, const FitRules& rules, std::vector<std::string>& notices) {
  if (font.width < 1 || font.height < 1) {
    throw ConvertError("Die Schrift ist leer: ihre Zeichen sind 0 Pixel breit oder hoch. Es gibt nichts umzuwandeln.");
  }
  const CodePage& page = CodePage::Get(rules.codePage);
  const std::array<int, kGlyphs> chosen = ChooseGlyphs(font, page);
  const Selection selection = Select(font, chosen);
  // Only a font by code point is refused for having no match. One by position goes on, and its
  // empty codes are reported as a notice.
  if (font.unicodeMapped && std::all_of(chosen.begin(), chosen.end(), [](int g) { return g < 0; })) {
    throw ConvertError("Die Schrift " + (rules.sourceName.empty() ? std::string("»-«") : rules.sourceName) +
                       " hat kein Zeichen der " + page.Name() + ".");
  }
  const Windows windows = PlaceWindows(font, selection.used, rules);

  GlyphSet set;
  set.height = windows.height;
  set.width = windows.width;
  set.variable = font.hints.variable;
  // Where the source says nothing, glyphs are one blank column apart and a blank glyph is as wide
  // as the cell.
  set.spacing = font.hints.spacing.value_or(1);
  set.spaceWidth = font.hints.spaceWidth.value_or(windows.width);
  set.codePage = rules.codePage;
  // The ascent counts from the window's top row: 14 with two rows cut above becomes 12. When the
  // source has none it stays empty, and Ascent measures it on demand.
  if (font.ascent) set.ascent = std::clamp(*font.ascent - windows.top, 0, windows.height);
  // Must come before CopyWindows, which writes into these rows by index. The zeros are what leaves
  // a code without a glyph blank.
  set.rows.assign(size_t(kGlyphs) * windows.height, 0);
  set.copyright = font.copyright;
  set.license = font.license;
  const Cut cut = CopyWindows(font, chosen, windows, set);
  Report(font, rules, windows, cut, selection, page, notices);
  return set;
}

void CheckPixelBudget(size_t glyphs, int width, int height, const std::string& name) {
  // The limit itself still passes: 65536 glyphs of 32 x 32 are exactly 67108864 pixels, and one
  // glyph more throws.
  if (glyphs * size_t(width) * size_t(height) > kMaxSourcePixels) {
    throw ConvertError("Die Schrift " + name + " ist zu groß: " + std::to_string(glyphs) + " Glyphen zu " +
                       std::to_string(width) + " x " + std::to_string(height) + " Pixeln.");
  }
}

// Unpacks one byte per row, so `width` may be at most 8 and `rows` must hold 256 x height bytes;
// neither is checked here. The glyphs get their position as code and no code points.
SourceFont FromRows(int width, int height, const std::vector<uint8_t>& rows, bool bit0Leftmost) {
  SourceFont font;
  font.width = width;
  font.height = height;
  font.glyphs.resize(kGlyphs);
  for (int code = 0; code < kGlyphs; ++code) {
    SourceGlyph& glyph = font.glyphs[code];
    glyph.code = code;
    glyph.pixels.assign(size_t(width) * height, 0);
    for (int r = 0; r < height; ++r) {
      const uint8_t byte = rows[size_t(code) * height + r];
      for (int k = 0; k < width; ++k) {
        // The leftmost column is bit 0 or bit 7 depending on the source: 0x01 with bit0Leftmost
        // and 0x80 without it both set column 0. The mask on the next line leaves exactly 0 or 1,
        // the values CopyWindows and WholeAscent count on.
        const int bit = bit0Leftmost ? k : 7 - k;
        glyph.pixels[size_t(r) * width + k] = (byte >> bit) & 1;
      }
    }
  }
  return font;
}

}  // namespace convert
