// The standard font lookup and the modal file chooser window.
#include "lib/chooser.h"

#include <algorithm>
#include <vector>

#include "lib/font.h"
#include "lib/mouse.h"
#include "lib/screen.h"
#include "lib/text.h"
#include "lib/widgets.h"
#include "machine/dosfs.h"
#include "machine/keys.h"

// Finds and loads the standard font into two globals, and runs a modal window in which the user
// picks one of the files matching a mask. The chooser gathers and sorts the names once, then
// loops: draw what changed, wait for a key or click, adjust the selection or return. It returns
// the chosen name, or an empty string both for a cancel and for a mask without matches. It draws
// with the font its caller passes, not with the global one.
std::string fontDir;
std::string standardFont;

void ResetChooserState() {
  fontDir.clear();
  standardFont.clear();
}

// The first place that holds the file wins. If none does, fontDir stays empty and LoadFont gives
// an empty record.
void LoadStandardFont() {
  static const char* const kPlaces[] = {"", "FONTS\\", "..\\FONTS\\", "..\\"};
  fontDir.clear();
  for (const char* place : kPlaces) {
    if (!machine::DirFirst(std::string(place) + "standard.gl1").empty()) {
      fontDir = place;
      break;
    }
  }
  standardFont = LoadFont(fontDir + "standard.gl1");
}

namespace {

constexpr int kMaxNames = 1000;
constexpr int kRows = 8;
// A DOS name has at most 8 + 1 + 3 characters, which fill a row exactly in the
// standard font. Longer host names are drawn cut to that, so that they stay
// inside the rows area, which is all that is cleared when the list scrolls.
constexpr size_t kMaxShownChars = 12;

struct Rect {
  int left, top, right, bottom;
  bool Contains(int px, int py) const { return px >= left && px <= right && py >= top && py <= bottom; }
};

// The selection frame of list row `row`; adjacent frames share a pixel row.
void DrawRowFrame(int x, int y, int row, int colour) {
  // Row 7 ends at y + 109, the bottom of the rows area, so clearing that area removes every frame.
  DrawBox(x + 13, y + 29 + 10 * row, x + 87, y + 39 + 10 * row, colour, -1);
}

}  // namespace

std::string ChooseFile(int& x, int& y, std::string& mask, const std::string& title, const std::string& font) {
  // The window spans 191 x 123 pixels, so 129 + 190 = 319 and 77 + 122 = 199 are the last
  // positions that fit. The corrections reach the caller's variables.
  if (x < 0 || x > 129) x = 65;
  if (y < 0 || y > 77) y = 39;
  if (mask.empty()) mask = "*.*";

  std::vector<std::string> names;
  std::string name = machine::DirFirst(mask);
  if (name.empty()) return "";
  names.push_back(name);

  const Rect okButton{x + 114, y + 25, x + 181, y + 45};
  const Rect cancelButton{x + 114, y + 55, x + 181, y + 75};
  const Rect upButton{x + 97, y + 25, x + 109, y + 45};
  const Rect downButton{x + 97, y + 93, x + 109, y + 113};
  const Rect rowsArea{x + 13, y + 29, x + 87, y + 109};

  VMenuWindow(x, y, x + 190, y + 122, 3, title, font);
  VMenuTief(x + 9, y + 25, x + 91, y + 113, 1, "", font);
  FillBox(rowsArea.left, rowsArea.top, rowsArea.right, rowsArea.bottom, faceColor);
  VMenuButton(upButton.left, upButton.top, upButton.right, upButton.bottom, 1, std::string(1, '\x18'), font);
  VMenuWindow(x + 97, y + 45, x + 109, y + 93, 1, "", font);
  VMenuButton(downButton.left, downButton.top, downButton.right, downButton.bottom, 1, std::string(1, '\x19'), font);
  VMenuButton(okButton.left, okButton.top, okButton.right, okButton.bottom, 2, "OK", font);
  VMenuButton(cancelButton.left, cancelButton.top, cancelButton.right, cancelButton.bottom, 2, "Abbruch", font);

  // The list has room for kMaxNames; further matches are ignored.
  while (static_cast<int>(names.size()) < kMaxNames) {
    name = machine::DirNext();
    if (name.empty()) break;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());  // by character codes (unsigned bytes)
  const int last = static_cast<int>(names.size()) - 1;
  const bool scrolls = last + 1 > kRows;

  // drawnTop = -1 matches no real top, which forces the names to be drawn on the first pass.
  int top = 0, sel = 0, framed = 0, drawnTop = -1;
  std::string key;
  int buttons = 0, repeat = 0;
  for (;;) {
    if (top != drawnTop) {
      FillBox(rowsArea.left, rowsArea.top, rowsArea.right, rowsArea.bottom, faceColor);
      for (int r = 0; r < kRows && top + r <= last; ++r) {
        DrawText(x + 15, y + 30 + 10 * r, textColor, names[top + r].substr(0, kMaxShownChars), font);
      }
      drawnTop = top;
    } else {
      // The old frame must go before the new one is drawn, or it would erase the row they share.
      DrawRowFrame(x, y, framed - top, faceColor);
    }
    DrawRowFrame(x, y, sel - top, lightColor);
    framed = sel;

    MouseShow();
    // Without this wait a button still held down would count as a new click on each pass.
    MouseWaitRelease();
    WaitInput(key, buttons, repeat);
    MouseHide();

    if (!key.empty()) {  // a key wins over a click that came with it
      if (key == "\x1b") return "";
      if (key == "\r") return names[sel];
      if (machine::IsExtendedKey(key, machine::scan::kDown)) {
        if (sel < last) ++sel;
        // With 20 names, moving from 7 to 8 sets top to 7; from 14 to 15 it would be 14, but is
        // held at 12 so the page stays full. In a short list last - 7 is negative, hence the
        // scrolls test.
        if (sel > top + 7) top += 7;
        if (scrolls && top > last - 7) top = last - 7;
      } else if (machine::IsExtendedKey(key, machine::scan::kUp)) {
        if (sel > 0) --sel;
        if (sel < top) top -= 7;
        if (top < 0) top = 0;
      }
      continue;
    }

    if (okButton.Contains(mouseX, mouseY)) {
      VMenuTief(okButton.left, okButton.top, okButton.right, okButton.bottom, 1, "OK", font);
      MouseWaitRelease();
      return names[sel];
    }
    if (cancelButton.Contains(mouseX, mouseY)) {
      VMenuTief(cancelButton.left, cancelButton.top, cancelButton.right, cancelButton.bottom, 1, "Abbruch", font);
      MouseWaitRelease();
      return "";
    }
    if (upButton.Contains(mouseX, mouseY)) {
      top -= 7;
      if (top < 0) top = 0;
      // The selection is pulled along so that it stays on the visible page.
      if (sel > top + 7) sel = top + 7;
    } else if (downButton.Contains(mouseX, mouseY)) {
      if (scrolls) {
        top += 7;
        if (top > last - 7) top = last - 7;
        if (sel < top) sel = top;
      }
    } else if (rowsArea.Contains(mouseX, mouseY)) {
      // The area's bottom pixel row gives 80 / 10 = 8, one row too many, which the clamp brings
      // back to 7. A click below a short list selects its last name.
      sel = (mouseY - y - 29) / 10 + top;
      sel = std::clamp(sel, top, top + 7);
      if (sel > last) sel = last;
      if (repeat == 1) return names[sel];
    }
  }
}

std::string ChooseFile(const int& x, const int& y, const std::string& mask, const std::string& title,
                       const std::string& font) {
  int left = x, top = y;
  std::string pattern = mask;
  // The copies are non-const, so this picks the other overload; the corrected position and mask
  // are dropped.
  return ChooseFile(left, top, pattern, title, font);
}
