#pragma once
// Fonts read through FreeType: X11's compiled PCF, OpenType bitmap fonts
// (.otb) and outline fonts (TrueType, OpenType), rasterised in monochrome at
// a pixel size.
#include <optional>
#include <string>

#include "convert/font_model.h"

namespace convert {

// `pixelSize` is the size an outline font is drawn at (required for one), or
// the strike of a bitmap font with several.
SourceFont ReadFreeTypeFont(const std::string& bytes, const std::string& name, std::optional<int> pixelSize);

}  // namespace convert
