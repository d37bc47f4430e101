// Menu action 5: a sample text in the chosen font on a band across the
// graphics screen, edited live with the keyboard until Esc.
#include <string>

#include "editor/editor.h"
#include "lib/editor/editor_lib.h"
#include "lib/screen.h"
#include "lib/text.h"
#include "machine/input.h"

namespace ed {

namespace {

constexpr char kEsc = 27, kBackspace = 8, kEnter = 13;
constexpr int kLabelColour = 15, kBandColour = 28, kTextColour = 0;

}  // namespace

void ActionTest() {
  state.fontName = PickFont(allFontsPattern);
  if (state.fontName.empty() || !LoadChosenFont(state.fontName, state.fontRecord)) return;
  const std::string drawn = DrawableRecord(state.fontRecord);  // a font of 1 or 2 rows too
  SetScreen(kScreen320x200);
  ClearScreen(0);
  PrintAt(9, 8, "Bitte einen Text eingeben:", kLabelColour);
  PrintAt(17, 15, state.fontName, kLabelColour);

  const bool variable = IsVariableFontName(state.fontName);
  std::string sampleText = "AaBbCcXxYyZz 123";
  for (;;) {
    FillBox(0, 80, 319, 120, kBandColour);
    if (variable) {
      DrawTextProp(10, 90, kTextColour, sampleText, drawn);
    } else {
      DrawText(10, 90, kTextColour, sampleText, drawn);
    }
    state.answer = machine::KeyWait();
    if (state.answer.size() != 1) continue;  // extended keys change nothing
    const char key = state.answer[0];
    if (key == kEsc) return;
    if (key == kBackspace) {
      if (!sampleText.empty()) sampleText.pop_back();
    } else if (key != kEnter && key != '\0' && key != '\xFF') {
      sampleText += key;
    }
  }
}

}  // namespace ed
