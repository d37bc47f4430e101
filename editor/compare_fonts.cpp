// Menu action 6: all 256 glyphs of two fonts drawn on top of each other, the
// first in light red, the second in black on white, so the first font shows
// red exactly where it differs from the second.
#include <string>

#include "editor/editor.h"
#include "lib/editor/editor_lib.h"
#include "lib/screen.h"
#include "lib/text.h"
#include "machine/input.h"

namespace ed {

namespace {

constexpr int kFirstColour = 12, kSecondColour = 0, kPaperColour = 15;
constexpr int kGlyphsPerRow = 35;

// The renderer a font's file name asks for.
void DrawGlyph(int x, int y, int colour, int code, const std::string& name, const std::string& font) {
  const std::string text(1, static_cast<char>(code));
  if (IsVariableFontName(name)) {
    DrawTextProp(x, y, colour, text, font);
  } else {
    DrawText(x, y, colour, text, font);
  }
}

}  // namespace

void ActionCompare() {
  std::string firstFont, secondFont;
  state.fontName = PickFont(allFontsPattern);
  if (state.fontName.empty() || !LoadChosenFont(state.fontName, firstFont)) return;
  const std::string secondFontName = PickFont(allFontsPattern);  // the same file again is allowed
  if (secondFontName.empty() || !LoadChosenFont(secondFontName, secondFont)) return;
  // Fonts of 1 or 2 rows are drawn too.
  firstFont = DrawableRecord(firstFont);
  secondFont = DrawableRecord(secondFont);

  SetScreen(kScreen320x200);
  ClearScreen(kPaperColour);
  for (int code = 0; code < 256; ++code) {
    const int x = 9 * (code % kGlyphsPerRow) + 3, y = 25 * (code / kGlyphsPerRow) + 1;
    DrawGlyph(x, y, kFirstColour, code, state.fontName, firstFont);
    DrawGlyph(x, y, kSecondColour, code, secondFontName, secondFont);
  }
  PrintAt(23, 25, state.fontName, kFirstColour);
  PrintAt(24, 25, secondFontName, kPaperColour);
  machine::KeyWait();
}

}  // namespace ed
