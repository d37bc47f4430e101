// The editor's start-up and main menu: a mouse is required, then the menu of
// seven actions is drawn anew after every action until an exit key.
#include <string>

#include "editor/editor.h"
#include "editor/recovery.h"
#include "lib/editor/editor_lib.h"
#include "lib/mouse.h"
#include "lib/screen.h"
#include "machine/console.h"
#include "base/cp437.h"
#include "machine/input.h"
#include "machine/keys.h"

namespace {

using namespace machine::scan;
constexpr char kEsc = 27;

void DrawMenu() {
  using machine::Cp437;
  using machine::PrintLine;
  ed::SetScreen(kScreenText);
  // Leaves a text window of rows 3 to 23 and columns 4 to 78, so the lines below land inside the
  // frame; the 74-character rules stay one short of its 75 columns.
  ed::DrawTextFrame(14);
  PrintLine(std::string(74, '\xCD'));  // ═
  PrintLine(Cp437("Glyphra-Editor v1.3"));
  PrintLine(std::string(74, '\xC4'));  // ─
  PrintLine(std::string(74, '\xCD'));
  PrintLine();
  PrintLine();
  PrintLine(Cp437("1 - Neue Schrift FNT oder GL1 mit fester Breite"));
  PrintLine(Cp437("2 - Neue Schrift GL2 mit variabler Breite"));
  PrintLine(Cp437("3 - Schrift bearbeiten"));
  PrintLine(Cp437("4 - Konvertieren und Eigenschaften ändern"));
  PrintLine(Cp437("5 - Schrift testen"));
  PrintLine(Cp437("6 - Zwei Schriften vergleichen"));
  PrintLine(Cp437("7 - Schrift löschen"));
  PrintLine(Cp437("0 - Ende"));
  PrintLine();
  machine::Print(Cp437("Bitte drücken Sie die gewünschte Zahl..."));
}

// Whether `key` is the digit or the function key of one menu entry.
bool Is(const std::string& key, char digit, int functionScan) {
  // The whole string is compared, so a longer key string that merely begins with the digit does
  // not match.
  return key == std::string(1, digit) || machine::IsExtendedKey(key, functionScan);
}

}  // namespace

int RunEditor() {
  ed::ResetEditorState();
  mousePresent = machine::MouseReset();
  ed::SetEditorWidgetColors();
  // Returning here comes before OfferCopies, so recovery copies in the folder are left for a later
  // start.
  if (mousePresent == 0) {
    machine::PrintLine(machine::Cp437("Eine Maus wird unbedingt benötigt!"));
    return 0;
  }
  // Runs before the first menu; a copy that is accepted goes through ReopenRecovered, and the menu
  // is drawn once all copies are dealt with.
  ed::recovery::OfferCopies(ed::ReopenRecovered);
  for (;;) {
    DrawMenu();
    ed::state.key = machine::KeyWait();
    // A reference into the shared state, not a copy: an action may overwrite it, but the else-if
    // chain tests nothing more after a match.
    const std::string& key = ed::state.key;
    if (Is(key, '1', kF1)) {
      ed::ActionNewFixed();
    } else if (Is(key, '2', kF2)) {
      ed::ActionNewVariable();
    } else if (Is(key, '3', kF3)) {
      ed::ActionEdit();
    } else if (Is(key, '4', kF4)) {
      ed::ActionConvert();
    } else if (Is(key, '5', kF5)) {
      ed::ActionTest();
    } else if (Is(key, '6', kF6)) {
      ed::ActionCompare();
    } else if (Is(key, '7', kF7)) {
      // F10 pairs with 0 as F1 to F7 do with their digits. A key that matches no branch just has
      // the menu drawn again.
      ed::ActionDelete();
    } else if (Is(key, '0', kF10) || key == std::string(1, kEsc)) {
      break;
    }
  }
  // Drops the window and the colour 14 set by DrawTextFrame before the screen is cleared.
  machine::ResetWindow();
  machine::Color(7, 0);
  machine::Cls();
  return 0;
}
