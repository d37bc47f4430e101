// The font editing screen: all 256 glyphs in cells of the 320x200 screen,
// which from then on is the working copy of the font. Glyphs are opened in
// the glyph editor, cleared, mirrored, inverted and copied here.
#include <algorithm>
#include <cstdint>
#include <string>

#include "editor/editor.h"
#include "lib/editor/editor_lib.h"
#include "lib/mouse.h"
#include "lib/screen.h"
#include "lib/text.h"
#include "machine/cp437.h"
#include "machine/input.h"
#include "machine/video.h"

namespace ed {

namespace {

constexpr int kSetColour = 15;
constexpr int kClearColour = 237;
constexpr int kMessageColour = 12;
constexpr int kTitleColour = 10;
constexpr int kNoCharacter = 7;  // BEL: the BIOS would not draw it
constexpr int kCopyWidth = 8;
// The renderers draw nothing from a record shorter than this.
constexpr size_t kShortestDrawnRecord = 3 + 256 * 3;

constexpr char kEsc = 27;
constexpr char kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF10 = 68, kDel = 83;

const std::string& Title() {
  static const std::string title = machine::Cp437("Glyphra-Edit ···· Ixo/TR");
  return title;
}

// Top left pixel of the cell of glyph `code`.
int CellX(int code) { return 3 + 9 * (code % 35); }
int CellY(int code) { return 3 + 21 * (code / 35); }

// The glyph whose 9 x 21 block holds the pointer; codes past the last cell
// give 255.
int CodeAt(int x, int y) {
  int code = 35 * ((y - 3) / 21) + (x - 3) / 9;  // '/' cuts toward zero
  return std::clamp(code, 0, 255);
}

// A number as the BASIC STR$ writes it: a blank in place of a plus sign.
std::string Str(int value) { return (value >= 0 ? " " : "") + std::to_string(value); }

std::string PropertiesLine(int fontType, int height, int width, int spacing) {
  std::string line = Str(height) + " hoch," + Str(width) + (fontType == 1 ? " breit," : " Leerz,") + Str(spacing) + " Platz";
  return machine::Cp437(line.substr(line.find_first_not_of(' ')));
}

// Where the user is pointing: polls keys and the mouse until a key or a
// button, keeping the character field up to date.
struct Pointing {
  std::string key;
  int buttons = 0;
  int code = 0;
};

Pointing PollPointing(int& shownCode) {
  MouseShow();
  MouseWaitRelease();
  Pointing p;
  do {
    p.key = machine::KeyPoll();
    p.buttons = MouseStatus();
    p.code = CodeAt(mouseX, mouseY);
    if (p.code != shownCode && p.code != kNoCharacter) {
      PrintAt(24, 11, std::string(1, static_cast<char>(p.code)), kSetColour);
      shownCode = p.code;
    }
  } while (p.key.empty() && p.buttons == 0);
  MouseHide();
  return p;
}

uint8_t* Pixel(int x, int y) { return machine::SegmentA000() + 320 * y + x; }

void ClearGlyph(int code, int cellWidth, int height) {
  FillBox(CellX(code), CellY(code), CellX(code) + cellWidth - 1, CellY(code) + height - 1, kClearColour);
}

void MirrorFont(int cellWidth, int height) {
  PrintAt(20, 15, machine::Cp437("Schrift wird gespiegelt! "), kMessageColour);
  for (int code = 0; code < 256; ++code) {
    for (int r = 0; r < height; ++r) {
      uint8_t* row = Pixel(CellX(code), CellY(code) + r);
      std::reverse(row, row + cellWidth);
    }
  }
  PrintAt(20, 15, Title(), kTitleColour);
}

void InvertFont(int cellWidth, int height) {
  for (int code = 0; code < 256; ++code) {
    for (int r = 0; r < height; ++r) {
      uint8_t* row = Pixel(CellX(code), CellY(code) + r);
      for (int c = 0; c < cellWidth; ++c) row[c] = row[c] == kSetColour ? kClearColour : kSetColour;
    }
  }
}

// Copies the glyph `source` onto the glyph the user points at next; Esc or
// any button but the left one alone copies nothing.
void CopyGlyph(int source, int height, int& shownCode) {
  PrintAt(20, 15, machine::Cp437("Wohin kopieren?          "), kMessageColour);
  Pointing target = PollPointing(shownCode);
  PrintAt(20, 15, Title(), kTitleColour);
  if (target.key == std::string(1, kEsc) || target.buttons >= 2) return;
  for (int r = 0; r < height; ++r) {
    std::copy_n(Pixel(CellX(source), CellY(source) + r), kCopyWidth, Pixel(CellX(target.code), CellY(target.code) + r));
  }
}

void DrawEditingScreen(int fontType, int cellWidth, int height, int width, int spacing, const std::string& font) {
  SetScreen(13);
  DrawBox(0, 0, 319, 199, 2, -1);
  // A short or damaged record shows blank glyphs where its data ends.
  std::string record = font;
  record.resize(std::max({record.size(), static_cast<size_t>(3 + 256 * height), kShortestDrawnRecord}), '\0');
  for (int code = 0; code < 256; ++code) {
    ClearGlyph(code, cellWidth, height);
    std::string text(1, static_cast<char>(code));
    if (fontType == 1) {
      DrawText(CellX(code), CellY(code), kSetColour, text, record);
    } else {
      DrawTextProp(CellX(code), CellY(code), kSetColour, text, record);
    }
  }
  PrintAt(20, 15, Title(), kTitleColour);
  PrintAt(22, 15, PropertiesLine(fontType, height, width, spacing), kSetColour);
  VMenuTief(3, 179, 94, 196, 2);
  PrintAt(24, 2, machine::Cp437("Zeichen:"), kSetColour);
  VMenuButton(106, 179, 213, 196, 2);
  PrintAt(24, 15, machine::Cp437("F2 Speichern"), kSetColour);
  VMenuButton(218, 179, 316, 196, 2);
  PrintAt(24, 29, machine::Cp437("F10 Abbruch"), kSetColour);
}

bool IsExtended(const std::string& key, char scan) { return key == std::string{'\0', scan}; }

}  // namespace

int EditFont(int fontType, int cellWidth, int height, int width, int spacing, const std::string& font) {
  DrawEditingScreen(fontType, cellWidth, height, width, spacing, font);
  int shownCode = 0;
  for (;;) {
    Pointing p = PollPointing(shownCode);
    if (p.buttons != 0) {
      const int x = mouseX, y = mouseY;
      if (x >= 106 && x <= 213 && y >= 179 && y <= 196) return 1;
      if (x >= 218 && x <= 316 && y >= 179 && y <= 196) return 0;
      if (x > 100 && y > 147) continue;  // the texts of the lower right part
      EditGlyph(p.code, cellWidth, height);
      continue;
    }
    const std::string& key = p.key;
    if (IsExtended(key, kF2)) return 1;
    if (key == std::string(1, kEsc) || IsExtended(key, kF10)) return 0;
    if (IsExtended(key, kDel)) {
      ClearGlyph(p.code, cellWidth, height);
    } else if (IsExtended(key, kF3)) {
      MirrorFont(cellWidth, height);
    } else if (IsExtended(key, kF4)) {
      InvertFont(cellWidth, height);
    } else if (IsExtended(key, kF5)) {
      CopyGlyph(p.code, height, shownCode);
    } else if (key.size() == 1 && key[0] != '\0') {
      int code = static_cast<unsigned char>(key[0]);
      EditGlyph(code, cellWidth, height);
    }
  }
}

}  // namespace ed
