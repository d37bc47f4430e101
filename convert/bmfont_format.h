#pragma once
// AngelCode's BMFont, the bitmap fonts of game engines: a text descriptor
// (info, common with lineHeight and base, page, chars, one char line per
// glyph with its Unicode id, its box on the page, its offsets and xadvance)
// and one page, NAME_0.png, white glyphs on a transparent RGBA picture.
#include <functional>
#include <string>

#include "convert/font_model.h"

namespace convert {

struct BmFontFiles {
  std::string descriptor;
  std::string pageName;  // the page's file name, beside the descriptor
  std::string page;      // its PNG bytes
};

// `name` is the descriptor's base name; the page is NAME_0.png.
BmFontFiles WriteBmFont(const SourceFont& font, const std::string& name);

// `readPage` gives the bytes of a page file named in the descriptor.
SourceFont ReadBmFont(const std::string& descriptor, const std::string& name,
                      const std::function<std::string(const std::string&)>& readPage);

}  // namespace convert
