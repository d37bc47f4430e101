#pragma once
// Fonts read through FreeType: X11's compiled PCF, OpenType bitmap fonts
// (.otb) and outline fonts (TrueType, OpenType), rasterised in monochrome at
// a pixel size.
#include <optional>
#include <string>
#include <vector>

#include "convert/font_model.h"

namespace convert {

class CodePage;

struct FreeTypeRequest {
  // The size an outline font is drawn at (required for one), or the strike
  // of a bitmap font (required when it has several).
  std::optional<int> pixelSize;
  int face = 0;  // the font of a collection (.ttc, .otc, .dfont)
  // Of a Unicode font only the characters of this code page are drawn; all
  // of them when none.
  const CodePage* onlyCodePage = nullptr;
};

SourceFont ReadFreeTypeFont(const std::string& bytes, const std::string& name, const FreeTypeRequest& request);

// What FreeType sees in a file, for --info: "Family Style" of each face, the
// strikes of face `face` (pixel heights), whether it has outlines, its glyphs.
struct FreeTypeFacts {
  std::vector<std::string> faces;
  std::vector<int> strikes;
  bool scalable = false;
  long glyphs = 0;
};
FreeTypeFacts DescribeFreeType(const std::string& bytes, const std::string& name, int face);
// The characters of code page 437 only.
SourceFont ReadFreeTypeFont(const std::string& bytes, const std::string& name, std::optional<int> pixelSize);

}  // namespace convert
