// The font records the actions work with: the chosen font as loaded, and a
// record the renderers draw whatever its height.
#include <algorithm>
#include <bit>
#include <optional>
#include <string>

#include "editor/editor.h"
#include "lib/editor/editor_lib.h"
#include "lib/font_record.h"

namespace ed {

bool LoadChosenFont(const std::string& name, std::string& record) {
  std::optional<std::string> loaded = LoadFontIfReadable(name);
  if (!loaded) {
    ShowFailure("Die Schrift " + name + " kann nicht gelesen werden.");
    return false;
  }
  record = std::move(*loaded);
  return true;
}

int FixedGlyphWidth(int width, const std::string& glyphs) {
  constexpr int kByteColumns = 8;
  if (width >= 1 && width <= kByteColumns) return width;
  int widest = 0;
  for (char row : glyphs) {
    const auto bits = static_cast<unsigned char>(row);
    if (bits != 0) widest = std::max(widest, kByteColumns - std::countr_zero(bits));  // bit 7 is the leftmost
  }
  return widest == 0 ? kByteColumns : widest;
}

std::string DrawableRecord(const std::string& record) {
  // The renderers draw nothing from a record shorter than this.
  constexpr size_t kShortestDrawn = fontrecord::kMinDrawnBytes;
  const size_t height = record.empty() ? 0 : static_cast<unsigned char>(record[0]);
  std::string padded = record;
  padded.resize(std::max({padded.size(), 3 + 256 * height, kShortestDrawn}), '\0');
  return padded;
}

}  // namespace ed
