#include "demos/viewer/demo_viewer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "demos/viewer/viewer_lines.h"
#include "lib/font_record.h"
#include "machine/console.h"
#include "machine/dosfs.h"
#include "machine/input.h"
#include "machine/keys.h"
#include "machine/video.h"

namespace {

constexpr int kScreenRows = 480;
constexpr int kFadeSteps = 64;
constexpr uint32_t kFadeStepMicroseconds = 5000;

using Rgb = std::array<int, 3>;
constexpr Rgb kBackground = {0, 0, 31};
constexpr Rgb kText = {63, 63, 63};

constexpr int kEsc = 27;
using namespace machine::scan;

// The viewer's state: the font, the file's lines (index 0 is line 1), which
// file line tops the screen, which one the screen shows, and which plane
// holds the visible page.
std::string viewerFont;
int height = 0;
int lastRow = 0;
std::optional<ViewerText> text;
int topLine = 1;
int maxTop = 1;
int shownTop = 3;
int page = 0;

// The line for a file that the directory search found but that cannot be
// read: a name that several host files match (differing only in letter
// case) is told as such.
std::string UnreadableLine(const std::string& fileName) {
  if (machine::LookUpName(fileName) == machine::NameKind::Ambiguous) {
    return "File " + fileName + " is ambiguous: more than one file has that name!";
  }
  return "File " + fileName + " cannot be read!";
}

void ResetViewer() {
  viewerFont.clear();
  height = 0;
  lastRow = 0;
  text.reset();
  topLine = 1;
  maxTop = 1;
  shownTop = 3;
  page = 0;
}

// Reads NORM16.FNT from the first place that has it; false (and a message)
// when none does or its height cannot make a screen line.
bool LoadViewerFont() {
  std::string prefix;
  bool found = false;
  for (const char* candidate : {"", "..\\FONTS\\", "FONTS\\", "..\\"}) {
    if (!machine::DirFirst(std::string(candidate) + "NORM16.FNT").empty()) {
      prefix = candidate;
      found = true;
      break;
    }
  }
  if (!found) {
    machine::PrintLine("File NORM16.FNT not found!");
    return false;
  }

  const std::string fontFile = prefix + "Norm16.Fnt";
  const auto bytes = machine::ReadFileBytes(fontFile, 0, fontrecord::kMaxFileBytes);
  if (!bytes) {
    machine::PrintLine(UnreadableLine(fontFile));
    return false;
  }
  // The file's length gives the screen lines, whatever its type.
  height = static_cast<int>(bytes->size() / fontrecord::kGlyphCount);
  viewerFont = fontrecord::FromFileBytes(*bytes);
  // The height makes the screen lines, the first header byte the glyph rows:
  // neither may be 0, and at least one line must fit on the screen.
  const int drawHeight = viewerFont.empty() ? 0 : static_cast<uint8_t>(viewerFont[0]);
  if (height == 0 || height > kScreenRows || drawHeight == 0) {
    machine::PrintLine("File " + fontFile + " holds no usable font height!");
    return false;
  }
  lastRow = kScreenRows / height - 1;
  return true;
}

bool LoadViewerText() {
  std::string fileName = machine::CommandLine();
  if (fileName.empty()) fileName = "Beispi08.Bas";
  if (machine::DirFirst(fileName).empty()) {
    machine::PrintLine("File " + fileName + " not found!");
    return false;
  }
  // Every line, however long the file: each padded or cut to 80 characters.
  try {
    text = ReadViewerText(fileName);
  } catch (const std::bad_alloc&) {
    machine::PrintLine("File " + fileName + " is too large to show!");
    return false;
  }
  if (!text) {
    machine::PrintLine(UnreadableLine(fileName));
    return false;
  }
  return true;
}

// File line n (1-based); past the end of the file, nothing to draw.
std::string Line(int n) { return text->Line(n); }

// Map mask 1 + page: only plane `page` receives the writes.
void SelectPage() {
  machine::PortOut(0x3C4, 2);
  machine::PortOut(0x3C5, static_cast<uint8_t>(1 + page));
}

void DrawPage() {
  for (int i = 0; i <= lastRow; ++i) DrawPlaneText(0, height * i, Line(topLine + i), viewerFont);
  shownTop = topLine;
}

int FadeComponent(int from, int to, int step) {
  return static_cast<int>(std::lround(from + (to - from) * step / double(kFadeSteps - 1)));
}

void SetFadedColor(int index, const Rgb& from, const Rgb& to, int step) {
  SetDacColor(index, FadeComponent(from[0], to[0], step), FadeComponent(from[1], to[1], step),
              FadeComponent(from[2], to[2], step));
}

// Draws the new page into the hidden plane, then fades it in while the old
// page fades out. Pixels set in both planes show the text colour throughout.
void CrossFade() {
  page = 1 - page;
  SelectPage();
  DrawPage();
  for (int step = 0; step < kFadeSteps; ++step) {
    SetFadedColor(5 + page, kBackground, kText, step);
    SetFadedColor(6 - page, kText, kBackground, step);
    machine::WaitMicroseconds(kFadeStepMicroseconds);
  }
}

// The key's effect on topLine; false for Esc.
bool HandleKey(const std::string& key) {
  if (key.size() == 1) return static_cast<uint8_t>(key[0]) != kEsc;
  if (key.size() != 2 || key[0] != '\0') return true;
  switch (static_cast<uint8_t>(key[1])) {
    case kHome: topLine = 1; break;
    case kEnd: topLine = maxTop; break;
    case kPgUp: topLine = std::max(1, topLine - 25); break;
    case kPgDn: topLine = std::min(maxTop, topLine + 25); break;
    case kUp: topLine = std::max(1, topLine - 1); break;
    case kDown: topLine = std::min(maxTop, topLine + 1); break;
    default: break;
  }
  return true;
}

}  // namespace

void SetDacColor(int index, int red, int green, int blue) {
  machine::PortOut(0x3C8, static_cast<uint8_t>(index));
  machine::PortOut(0x3C9, static_cast<uint8_t>(red));
  machine::PortOut(0x3C9, static_cast<uint8_t>(green));
  machine::PortOut(0x3C9, static_cast<uint8_t>(blue));
}

void DrawPlaneText(int x, int y, const std::string& line, const std::string& font) {
  if (font.empty()) return;
  const int glyphHeight = static_cast<uint8_t>(font[0]);
  long offset = 80L * y + x;
  for (const char ch : line) {
    const std::size_t glyph = 3 + static_cast<std::size_t>(glyphHeight) * static_cast<uint8_t>(ch);
    for (int r = 0; r < glyphHeight; ++r) {
      const long target = offset + 80L * r;
      if (glyph + r >= font.size() || target < 0 || target > 0xFFFF) break;
      machine::PlanarWrite(static_cast<uint16_t>(target), static_cast<uint8_t>(font[glyph + r]));
    }
    ++offset;
  }
}

int RunDemoViewer() {
  ResetViewer();
  if (!LoadViewerFont() || !LoadViewerText()) return 1;
  maxTop = std::max(1, text->LineCount() - lastRow);

  machine::SetVideoMode(machine::kMode640x480x16);
  machine::GraphicsFillRect(0, 0, 639, 479, 4);
  // Pixel value 6 shows DAC register 6 (20 by default); 4, 5 and 7 already match.
  machine::SetAttributePalette(6, 6);
  SetDacColor(4, kBackground[0], kBackground[1], kBackground[2]);
  SetDacColor(6, kBackground[0], kBackground[1], kBackground[2]);
  SetDacColor(7, kText[0], kText[1], kText[2]);

  for (;;) {
    if (std::abs(topLine - shownTop) > 1) {
      CrossFade();
    } else if (topLine != shownTop) {
      SelectPage();
      DrawPage();
    }
    if (!HandleKey(machine::KeyWait())) break;
  }

  machine::SetVideoMode(machine::kMode80x25Text);
  machine::Color(7, 0);
  machine::Cls();
  return 0;
}
