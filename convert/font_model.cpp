// Fitting read fonts into the kit's 256 glyphs of at most 8 x 32 pixels.
#include "convert/font_model.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdlib>
#include <unordered_map>

#include "convert/console_equivalents.h"
#include "base/cp437.h"

namespace convert {
namespace {

// The start of a window of `size` cells out of `total` that keeps the most
// ink (`ink[i]` = ink pixels in cell i); among equals the one nearest
// `preferred` (the centre when none is given).
int BestWindow(const std::vector<long>& ink, int size, std::optional<int> preferred = std::nullopt) {
  const int total = int(ink.size());
  if (total <= size) return 0;
  int best = 0;
  long bestKept = -1;
  const int centre = std::clamp(preferred.value_or((total - size) / 2), 0, total - size);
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
  // Last, a glyph of a character a console shows with the code (▶ for ►).
  for (int code = 0; code < kGlyphs; ++code) {
    for (char32_t cp : ConsoleEquivalents(code)) {
      auto found = byCodePoint.find(cp);
      if (chosen[code] < 0 && found != byCodePoint.end()) chosen[code] = found->second;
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

// A kit code for the user: its character and its number.
std::string GlyphName(int code) {
  std::string name = "»";
  machine::AppendUtf8(name, machine::Cp437ToUnicode(uint8_t(code)));
  return name + "« (" + std::to_string(code) + ")";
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

int Ascent(const GlyphSet& set) {
  if (set.ascent) return std::clamp(*set.ascent, 0, set.height);
  std::vector<int> baselines;
  for (int code = 0; code < kGlyphs; ++code) {
    if (!std::isupper(code) && !std::isdigit(code)) continue;
    for (int r = set.height - 1; r >= 0; --r) {
      if (set.Row(code, r) != 0) {
        baselines.push_back(r + 1);
        break;
      }
    }
  }
  if (baselines.empty()) return set.height - set.height / 4;
  std::sort(baselines.begin(), baselines.end());
  // The most frequent; among equals the lower one, so that no letter hangs below it.
  int best = baselines.back(), bestCount = 0;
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

GlyphSet FitToKit(const SourceFont& font, const FitRules& rules, std::vector<std::string>& notices) {
  if (font.width < 1 || font.height < 1) throw ConvertError("Die Schrift hat keine Glyphenzellen (Breite oder Höhe 0).");
  const std::array<int, kGlyphs> chosen = ChooseGlyphs(font);

  std::vector<bool> used(font.glyphs.size(), false);
  std::vector<int> missing;
  for (int code = 0; code < kGlyphs; ++code) {
    if (chosen[code] >= 0) {
      used[chosen[code]] = true;
    } else if (code != 0 || !font.unicodeMapped) {
      missing.push_back(code);  // U+0000 is a control character: fonts by code point rarely draw it
    }
  }
  size_t droppedGlyphs = font.unplacedGlyphs;
  for (size_t g = 0; g < font.glyphs.size(); ++g) {
    if (!used[g] && HasInk(font.glyphs[g])) ++droppedGlyphs;
  }

  // Ink per column and per row of the chosen glyphs (each counted once), to place the windows.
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
  const int width = std::min(font.width, kMaxWidth);
  const int height = std::min(font.height, rules.maxHeight);
  const int top = BestWindow(rowInk, height);
  const int commonLeft = BestWindow(columnInk, width, font.originColumn);
  const bool ownPlacement = rules.ownPlacement && font.width > kMaxWidth;

  // The first column of glyph g's window: the common one, or its own that
  // holds all its ink as near its pen position as it can.
  auto leftOf = [&](int g) {
    if (!ownPlacement) return commonLeft;
    const auto& pixels = font.glyphs[g].pixels;
    std::vector<long> ink(font.width, 0);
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
    if (end > first) start = end - first <= width ? std::clamp(start, end - width, first) : BestWindow(ink, width, start);
    return std::clamp(start, 0, font.width - width);
  };

  GlyphSet set;
  set.height = height;
  set.width = width;
  set.variable = font.hints.variable;
  set.spacing = font.hints.spacing.value_or(1);
  set.spaceWidth = font.hints.spaceWidth.value_or(width);
  if (font.ascent) set.ascent = std::clamp(*font.ascent - top, 0, height);
  set.rows.assign(size_t(kGlyphs) * height, 0);
  set.copyright = font.copyright;
  set.license = font.license;
  long lostPixels = 0;
  std::vector<int> cutCodes;
  std::vector<int> windowOf(font.glyphs.size(), -1);
  for (int code = 0; code < kGlyphs; ++code) {
    const int g = chosen[code];
    if (g < 0) continue;
    const bool first = windowOf[g] < 0;
    if (first) windowOf[g] = leftOf(g);
    const int left = windowOf[g];
    const auto& pixels = font.glyphs[g].pixels;
    long kept = 0;
    for (int r = 0; r < height; ++r) {
      uint8_t byte = 0;
      for (int k = 0; k < width; ++k) {
        if (pixels[size_t(top + r) * font.width + left + k]) {
          byte |= uint8_t(0x80 >> k);
          ++kept;
        }
      }
      set.Row(code, r) = byte;
    }
    const long lost = long(std::count(pixels.begin(), pixels.end(), uint8_t(1))) - kept;
    if (lost > 0) {
      cutCodes.push_back(code);
      if (first) lostPixels += lost;
    }
  }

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
  if (lostPixels > 0) {
    std::string names;
    for (int code : cutCodes) names += (names.empty() ? "" : ", ") + GlyphName(code);
    const std::string loss = std::to_string(lostPixels) + " Pixel fallen weg, in " + std::to_string(cutCodes.size()) +
                             (cutCodes.size() == 1 ? " Glyphe: " : " Glyphen: ") + names;
    if (!rules.cropInk) throw ConvertError("Verlustbehaftet: " + joined + "; " + loss + ". Mit --crop wird trotzdem umgewandelt.");
    notices.push_back("Beschnitten: " + joined + "; " + loss + ".");
  } else if (!reasons.empty()) {
    notices.push_back("Hinweis: " + joined + "; die Zellen wurden ohne Verlust auf " + std::to_string(width) + " x " +
                      std::to_string(height) + " verkleinert.");
  }
  if (droppedGlyphs > 0) {
    notices.push_back("Hinweis: " + std::to_string(droppedGlyphs) +
                      (droppedGlyphs == 1 ? " Glyphe mit Pixeln hat" : " Glyphen mit Pixeln haben") +
                      (font.unicodeMapped ? " keinen Platz in der Codepage 437" : " keinen Code von 0 bis 255") +
                      " und " + (droppedGlyphs == 1 ? "bleibt" : "bleiben") + " draußen.");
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
