/*
 * Lists the font files of the first directory that has some and draws each one's name and a sample
 * line in the font itself, on a white 640x480 screen. The file name's ending picks the drawing
 * routine: GL2 records go to PlotTextProp, the others to PlotText. Both read the record through
 * fontrecord::View and draw nothing if it is too short. Each font moves the next line down by its
 * height and two pixels.
 */
#include "demos/browse/demo_browse.h"

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "lib/font.h"
#include "lib/font_record.h"
#include "machine/console.h"
#include "base/cp437.h"
#include "machine/dosfs.h"
#include "machine/input.h"
#include "machine/video.h"

namespace {

// Compares the part after the last dot, in capitals only.
bool IsFontFileName(const std::string& name) {
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string ext = name.substr(dot + 1);
  return ext == "FNT" || ext == "GL1" || ext == "GL2";
}

std::vector<std::string> FontFilesIn(const std::string& prefix) {
  std::vector<std::string> names = machine::DirList(prefix + "*.*");
  std::erase_if(names, [](const std::string& name) { return !IsFontFileName(name); });
  return names;
}

}  // namespace

// Every character takes the same step: with width 8 and spacing 1 the third one starts 18 pixels
// right of x.
void PlotText(int x, int y, int colour, const std::string& text, const std::string& font) {
  if (font.size() < fontrecord::kMinDrawnBytes) return;
  const fontrecord::View view(font);
  const int height = view.Height();
  const int width = view.Width();
  const int spacing = view.Spacing();
  // One byte per row: columns beyond the eighth have no pixels to show.
  const int drawnWidth = std::min(width, 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Codes from 128 up would be negative where char is signed.
    const int code = static_cast<uint8_t>(text[i]);
    const int left = x + static_cast<int>(i) * (width + spacing);
    for (int r = 0; r < height; ++r) {
      const int bits = view.Row(code, r);
      for (int k = 0; k < drawnWidth; ++k) {
        if (bits & (0x80 >> k)) machine::GraphicsSetPixel(left + k, y + r, colour);
      }
    }
  }
}

// Measures and draws in one pass: bit 0 sits at the pen, so the width is not needed beforehand.
// The highest bit set in any row gives it: 0x05 makes 3 pixels.
void PlotTextProp(int x, int y, int colour, const std::string& text, const std::string& font) {
  if (font.size() < fontrecord::kMinDrawnBytes) return;
  const fontrecord::View view(font);
  const int height = view.Height();
  const int spaceWidth = view.Width();
  const int spacing = view.Spacing();
  int pen = x;
  for (const char ch : text) {
    const int code = static_cast<uint8_t>(ch);
    int glyphWidth = 0;
    for (int r = 0; r < height; ++r) {
      const int bits = view.Row(code, r);
      if (bits == 0) continue;
      glyphWidth = std::max(glyphWidth, static_cast<int>(std::bit_width(static_cast<unsigned>(bits))));
      for (int k = 0; k < 8; ++k) {
        if (bits & (1 << k)) machine::GraphicsSetPixel(pen + k, y + r, colour);
      }
    }
    // A glyph without ink moves the pen by the record's width less the spacing: 6 and 1 give 5.
    pen += glyphWidth == 0 ? spaceWidth - spacing : spacing + glyphWidth;
  }
}

int RunDemoBrowse() {
  const std::string sample =
      machine::Cp437("Dies ist nur ein Test: AaBbCcXxYyZz 123 !$%&/()=*+#-?");

  machine::SetVideoMode(machine::kMode640x480x16);
  machine::GraphicsFillRect(0, 0, 639, 479, 15);
  int y = 10;

  std::string prefix;
  // The current directory comes first. If no candidate has fonts, the prefix stays empty and the
  // screen blank until a key.
  for (const char* candidate : {"", "FONTS\\", "..\\FONTS\\", "..\\"}) {
    if (!FontFilesIn(candidate).empty()) {
      prefix = candidate;
      break;
    }
  }

  for (const std::string& name : FontFilesIn(prefix)) {
    const std::string font = LoadFont(prefix + name);
    // Of the three endings let through, only GL2 ends in 2.
    if (name.back() == '2') {
      PlotTextProp(10, y, 4, name, font);
      PlotTextProp(140, y, 4, sample, font);
    } else {
      PlotText(10, y, 1, name, font);
      PlotText(140, y, 1, sample, font);
    }
    // An empty record has no height byte: such a file takes just the gap.
    y += std::max(FontByte(font, 1), 0) + 2;
  }

  machine::KeyWait();
  machine::SetVideoMode(machine::kMode80x25Text);
  return 0;
}
