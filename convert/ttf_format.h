#pragma once
// TrueType fonts (.ttf, and the same under .otf): outlines traced from the
// pixels, so that at the native size (pixels per em = the cell height)
// every edge lies on a pixel edge, with the pixels themselves embedded as
// strikes for the programs that prefer bitmaps. The kit's header values
// travel in a name entry, so the font reads back as it was.
#include <string>
#include <vector>

#include "convert/font_model.h"

namespace convert {

// `family` names the font; `scales` are the embedded strikes (1 the native
// size, 2 every pixel as 2 x 2, ...).
std::string WriteTtf(const GlyphSet& set, const std::string& family, const std::vector<int>& scales = {1});

// The outline points of a font the above wrote (for the figures and tests).
struct OutlineCounts {
  long points = 0, contours = 0;
};
OutlineCounts CountOutlines(const GlyphSet& set);

}  // namespace convert
