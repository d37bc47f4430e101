// Fitting read fonts into the kit's 256 glyphs of at most 8 x 32 pixels.
#include "convert/font_model.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <unordered_map>

#include "machine/cp437.h"

namespace convert {
namespace {

// The start of a window of `size` cells out of `total` that keeps the most
// ink (`ink[i]` = ink pixels in cell i); among equals the most central one.
int BestWindow(const std::vector<long>& ink, int size) {
  const int total = int(ink.size());
  if (total <= size) return 0;
  int best = 0;
  long bestKept = -1;
  const int centre = (total - size) / 2;
  for (int start = 0; start + size <= total; ++start) {
    long kept = 0;
    for (int i = start; i < start + size; ++i) kept += ink[i];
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
std::array<int, kGlyphs> ChooseGlyphs(const SourceFont& font) {
  std::array<int, kGlyphs> chosen;
  chosen.fill(-1);
  if (!font.unicodeMapped) {
    for (size_t g = 0; g < font.glyphs.size(); ++g) {
      const long code = font.glyphs[g].code;
      if (code >= 0 && code < kGlyphs && chosen[code] < 0) chosen[code] = int(g);
    }
    return chosen;
  }
  // The glyph that claims a code's own code point first; then one that
  // claims a look-alike of it (the ohm sign for omega, and so on).
  std::unordered_map<char32_t, int> byCodePoint;
  for (size_t g = 0; g < font.glyphs.size(); ++g) {
    for (char32_t cp : font.glyphs[g].unicode) byCodePoint.emplace(cp, int(g));
  }
  for (int code = 0; code < kGlyphs; ++code) {
    auto found = byCodePoint.find(KitCodePoint(code));
    if (found != byCodePoint.end()) chosen[code] = found->second;
  }
  for (size_t g = 0; g < font.glyphs.size(); ++g) {
    for (char32_t cp : font.glyphs[g].unicode) {
      const int code = cp == 0 ? -1 : machine::UnicodeToCp437(cp);
      if (code >= 0 && chosen[code] < 0) chosen[code] = int(g);
    }
  }
  return chosen;
}

std::string CodeList(const std::vector<int>& codes) {
  std::string text;
  for (size_t i = 0; i < codes.size() && i < 12; ++i) text += (i ? ", " : "") + std::to_string(codes[i]);
  if (codes.size() > 12) text += " und " + std::to_string(codes.size() - 12) + " weitere";
  return text;
}

}  // namespace

int InkWidth(const GlyphSet& set, int code) {
  uint8_t all = 0;
  for (int r = 0; r < set.height; ++r) all |= set.Row(code, r);
  return all == 0 ? 0 : 8 - std::countr_zero(all);
}

int MaxInkWidth(const GlyphSet& set) {
  int widest = 1;
  for (int code = 0; code < kGlyphs; ++code) widest = std::max(widest, InkWidth(set, code));
  return widest;
}

uint8_t ReverseBits(uint8_t byte) {
  uint8_t out = 0;
  for (int k = 0; k < 8; ++k) {
    if (byte & (1 << k)) out |= uint8_t(0x80 >> k);
  }
  return out;
}

char32_t KitCodePoint(int code) { return code == 0 ? U'\0' : machine::Cp437ToUnicode(uint8_t(code)); }

GlyphSet FitToKit(const SourceFont& font, bool crop, std::vector<std::string>& notices) {
  if (font.width < 1 || font.height < 1) throw ConvertError("Die Schrift hat keine Glyphenzellen (Breite oder Höhe 0).");
  const std::array<int, kGlyphs> chosen = ChooseGlyphs(font);

  std::vector<bool> used(font.glyphs.size(), false);
  std::vector<int> missing;
  for (int code = 0; code < kGlyphs; ++code) {
    if (chosen[code] >= 0) {
      used[chosen[code]] = true;
    } else {
      missing.push_back(code);
    }
  }
  int droppedGlyphs = 0;
  for (size_t g = 0; g < font.glyphs.size(); ++g) {
    if (!used[g] && HasInk(font.glyphs[g])) ++droppedGlyphs;
  }

  // Ink per column and per row of the chosen glyphs (each counted once), to place the windows.
  std::vector<int> uniqueChosen;
  for (size_t g = 0; g < font.glyphs.size(); ++g) {
    if (used[g]) uniqueChosen.push_back(int(g));
  }
  std::vector<long> columnInk(font.width, 0), rowInk(font.height, 0);
  long totalInk = 0;
  for (int g : uniqueChosen) {
    const auto& pixels = font.glyphs[g].pixels;
    for (int y = 0; y < font.height; ++y) {
      for (int x = 0; x < font.width; ++x) {
        if (pixels[size_t(y) * font.width + x]) {
          ++columnInk[x];
          ++rowInk[y];
          ++totalInk;
        }
      }
    }
  }
  const int width = std::min(font.width, kMaxWidth);
  const int height = std::min(font.height, kMaxHeight);
  const int left = BestWindow(columnInk, width);
  const int top = BestWindow(rowInk, height);

  GlyphSet set;
  set.height = height;
  set.width = width;
  set.variable = font.hints.variable;
  set.spacing = font.hints.spacing.value_or(1);
  set.spaceWidth = font.hints.spaceWidth.value_or(width);
  set.rows.assign(size_t(kGlyphs) * height, 0);
  long keptInk = 0;
  std::vector<bool> counted(font.glyphs.size(), false);
  for (int code = 0; code < kGlyphs; ++code) {
    if (chosen[code] < 0) continue;
    const auto& pixels = font.glyphs[chosen[code]].pixels;
    const bool first = !counted[chosen[code]];
    counted[chosen[code]] = true;
    for (int r = 0; r < height; ++r) {
      uint8_t byte = 0;
      for (int k = 0; k < width; ++k) {
        if (pixels[size_t(top + r) * font.width + left + k]) {
          byte |= uint8_t(0x80 >> k);
          if (first) ++keptInk;
        }
      }
      set.Row(code, r) = byte;
    }
  }
  const long lostPixels = totalInk - keptInk;

  std::vector<std::string> reasons;
  if (font.width > kMaxWidth) {
    reasons.push_back("die Zellen sind " + std::to_string(font.width) + " Pixel breit (höchstens 8)");
  }
  if (font.height > kMaxHeight) {
    reasons.push_back("die Zellen sind " + std::to_string(font.height) + " Pixel hoch (höchstens 32)");
  }
  const bool lossy = lostPixels > 0 || droppedGlyphs > 0;
  if (lostPixels > 0) reasons.push_back(std::to_string(lostPixels) + " Pixel fallen weg");
  if (droppedGlyphs > 0) {
    reasons.push_back(std::to_string(droppedGlyphs) +
                      (font.unicodeMapped ? " Glyphen mit Pixeln haben keinen Platz in der Codepage 437"
                                          : " Glyphen mit Pixeln haben keinen Code von 0 bis 255"));
  }
  std::string joined;
  for (const std::string& reason : reasons) joined += (joined.empty() ? "" : "; ") + reason;
  if (lossy && !crop) throw ConvertError("Verlustbehaftet: " + joined + ". Mit --crop wird trotzdem umgewandelt.");
  if (lossy) {
    notices.push_back("Beschnitten: " + joined + ".");
  } else if (!reasons.empty()) {
    notices.push_back("Hinweis: " + joined + "; die Zellen wurden ohne Verlust auf " + std::to_string(width) + " x " +
                      std::to_string(height) + " verkleinert.");
  }
  if (!missing.empty()) {
    notices.push_back("Hinweis: " + std::to_string(missing.size()) +
                      (missing.size() == 1 ? " Code hat" : " Codes haben") +
                      " keine Glyphe in der Quelle und " + (missing.size() == 1 ? "bleibt" : "bleiben") +
                      " leer: " + CodeList(missing) + ".");
  }
  return set;
}

void CheckPixelBudget(size_t glyphs, int width, int height, const std::string& name) {
  if (glyphs * size_t(width) * size_t(height) > kMaxSourcePixels) {
    throw ConvertError("Die Schrift " + name + " ist zu groß: " + std::to_string(glyphs) + " Glyphen zu " +
                       std::to_string(width) + " x " + std::to_string(height) + " Pixeln.");
  }
}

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
        const int bit = bit0Leftmost ? k : 7 - k;
        glyph.pixels[size_t(r) * width + k] = (byte >> bit) & 1;
      }
    }
  }
  return font;
}

}  // namespace convert
