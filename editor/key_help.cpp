// The key help window: the editor's raised window with one line per key,
// written with PrintAt over a saved screen.
#include "editor/key_help.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "editor/editor.h"
#include "editor/recovery.h"
#include "lib/editor/editor_lib.h"
#include "lib/mouse.h"
#include "machine/close_request.h"
#include "base/cp437.h"
#include "machine/input.h"
#include "machine/video.h"

namespace ed {

namespace {

constexpr int kScreenBytes = 64000;
constexpr int kTitleColour = 14;
constexpr int kKeyColour = 10;
constexpr int kTextColour = 15;
constexpr int kLeftColumn = 4;  // text columns 4 to 37 inside the window
constexpr int kActionColumn = 18;
constexpr int kTitleRow = 4;
constexpr int kFirstLineRow = 6;

// Waits for a key or a click; the click's release too, so that it reaches
// nothing below the window. A close request closes the window too: the
// screen below answers it.
void WaitForKeyOrClick() {
  MouseShow();
  for (;;) {
    if (machine::CloseRequested() || !machine::KeyPoll().empty()) break;
    if (MouseStatus() != 0) {
      MouseWaitRelease();
      break;
    }
  }
  MouseHide();
}

}  // namespace

void ShowKeyHelp(const char* title, const std::vector<KeyHelpLine>& lines) {
  recovery::Freeze();  // the help covers the glyphs
  uint8_t* screen = machine::SegmentA000();
  const std::string saved(reinterpret_cast<const char*>(screen), kScreenBytes);

  const int lastRow = kFirstLineRow + static_cast<int>(lines.size()) + 1;  // one blank row, then the way out
  VMenuWindow(16, 8 * (kTitleRow - 1) - 8, 303, 8 * lastRow + 7, 2);
  PrintAt(kTitleRow, kLeftColumn, machine::Cp437(title), kTitleColour);
  int row = kFirstLineRow;
  for (const KeyHelpLine& line : lines) {
    PrintAt(row, kLeftColumn, machine::Cp437(line.keys), kKeyColour);
    PrintAt(row, kActionColumn, machine::Cp437(line.action), kTextColour);
    ++row;
  }
  PrintAt(lastRow, kLeftColumn, machine::Cp437("Weiter mit einer Taste oder Klick"), kTextColour);

  WaitForKeyOrClick();
  std::copy(saved.begin(), saved.end(), screen);
  recovery::Thaw();
}

}  // namespace ed
