// The standard font lookup and the modal file chooser window.
#include "lib/chooser.h"

#include <algorithm>
#include <utility>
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

// Where the window at (x, y) has its buttons and its list.
struct ChooserLayout {
  Rect ok, cancel, up, down, rows;
};

ChooserLayout LayoutAt(int x, int y) {
  return {{x + 114, y + 25, x + 181, y + 45},
          {x + 114, y + 55, x + 181, y + 75},
          {x + 97, y + 25, x + 109, y + 45},
          {x + 97, y + 93, x + 109, y + 113},
          {x + 13, y + 29, x + 87, y + 109}};
}

// The window, its sunken list with no rows yet, the scroll and the two buttons.
void DrawChooserWindow(int x, int y, const ChooserLayout& at, const std::string& title, const std::string& font) {
  VMenuWindow(x, y, x + 190, y + 122, 3, title, font);
  VMenuTief(x + 9, y + 25, x + 91, y + 113, 1, "", font);
  FillBox(at.rows.left, at.rows.top, at.rows.right, at.rows.bottom, faceColor);
  VMenuButton(at.up.left, at.up.top, at.up.right, at.up.bottom, 1, std::string(1, '\x18'), font);
  VMenuWindow(x + 97, y + 45, x + 109, y + 93, 1, "", font);
  VMenuButton(at.down.left, at.down.top, at.down.right, at.down.bottom, 1, std::string(1, '\x19'), font);
  VMenuButton(at.ok.left, at.ok.top, at.ok.right, at.ok.bottom, 2, "OK", font);
  VMenuButton(at.cancel.left, at.cancel.top, at.cancel.right, at.cancel.bottom, 2, "Abbruch", font);
}

// The rest of the directory search that found `first`, with it: room for
// kMaxNames (further matches are ignored), sorted by character codes
// (unsigned bytes).
std::vector<std::string> SortedNames(const std::string& first) {
  std::vector<std::string> names = {first};
  while (static_cast<int>(names.size()) < kMaxNames) {
    std::string name = machine::DirNext();
    if (name.empty()) break;
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The list's state: its names, the first row shown and the selected one.
struct NameList {
  std::vector<std::string> names;
  int last = 0;          // index of the last name
  bool scrolls = false;  // more names than rows
  int top = 0, sel = 0;
};

// Up and Down move the selection a row, and the rows by 7 where it leaves them.
void MoveByKey(NameList& list, const std::string& key) {
  if (machine::IsExtendedKey(key, machine::scan::kDown)) {
    if (list.sel < list.last) ++list.sel;
    if (list.sel > list.top + 7) list.top += 7;
    if (list.scrolls && list.top > list.last - 7) list.top = list.last - 7;
  } else if (machine::IsExtendedKey(key, machine::scan::kUp)) {
    if (list.sel > 0) --list.sel;
    if (list.sel < list.top) list.top -= 7;
    if (list.top < 0) list.top = 0;
  }
}

// The arrow buttons move the rows by 7, the selection staying among them.
void ScrollUp(NameList& list) {
  list.top -= 7;
  if (list.top < 0) list.top = 0;
  if (list.sel > list.top + 7) list.sel = list.top + 7;
}

void ScrollDown(NameList& list) {
  if (!list.scrolls) return;
  list.top += 7;
  if (list.top > list.last - 7) list.top = list.last - 7;
  if (list.sel < list.top) list.sel = list.top;
}

// The rows from list.top, on a cleared list area.
void DrawRows(int x, int y, const ChooserLayout& at, const NameList& list, const std::string& font) {
  FillBox(at.rows.left, at.rows.top, at.rows.right, at.rows.bottom, faceColor);
  for (int r = 0; r < kRows && list.top + r <= list.last; ++r) {
    DrawText(x + 15, y + 30 + 10 * r, textColor, list.names[list.top + r].substr(0, kMaxShownChars), font);
  }
}

// A button drawn pressed until the mouse button is let go.
void PressButton(const Rect& button, const std::string& label, const std::string& font) {
  VMenuTief(button.left, button.top, button.right, button.bottom, 1, label, font);
  MouseWaitRelease();
}

}  // namespace

std::string ChooseFile(int& x, int& y, std::string& mask, const std::string& title, const std::string& font) {
  if (x < 0 || x > 129) x = 65;
  if (y < 0 || y > 77) y = 39;
  if (mask.empty()) mask = "*.*";

  const std::string first = machine::DirFirst(mask);
  if (first.empty()) return "";
  const ChooserLayout at = LayoutAt(x, y);
  DrawChooserWindow(x, y, at, title, font);
  NameList list;
  list.names = SortedNames(first);
  list.last = static_cast<int>(list.names.size()) - 1;
  list.scrolls = list.last + 1 > kRows;

  int framed = 0, drawnTop = -1;
  std::string key;
  int buttons = 0, repeat = 0;
  for (;;) {
    if (list.top != drawnTop) {
      DrawRows(x, y, at, list, font);
      drawnTop = list.top;
    } else {
      DrawRowFrame(x, y, framed - list.top, faceColor);
    }
    DrawRowFrame(x, y, list.sel - list.top, lightColor);
    framed = list.sel;

    MouseShow();
    MouseWaitRelease();
    WaitInput(key, buttons, repeat);
    MouseHide();

    if (!key.empty()) {  // a key wins over a click that came with it
      if (key == "\x1b") return "";
      if (key == "\r") return list.names[list.sel];
      MoveByKey(list, key);
      continue;
    }
    if (at.ok.Contains(mouseX, mouseY)) {
      PressButton(at.ok, "OK", font);
      return list.names[list.sel];
    }
    if (at.cancel.Contains(mouseX, mouseY)) {
      PressButton(at.cancel, "Abbruch", font);
      return "";
    }
    if (at.up.Contains(mouseX, mouseY)) {
      ScrollUp(list);
    } else if (at.down.Contains(mouseX, mouseY)) {
      ScrollDown(list);
    } else if (at.rows.Contains(mouseX, mouseY)) {
      list.sel = std::clamp((mouseY - y - 29) / 10 + list.top, list.top, list.top + 7);
      if (list.sel > list.last) list.sel = list.last;
      if (repeat == 1) return list.names[list.sel];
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
