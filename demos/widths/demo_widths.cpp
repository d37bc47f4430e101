// demo-widths: the upper frame shows four lines in the fixed-width font
// squish.fnt, the lower frame four lines in the variable-width font
// old-germ.gl2; a key ends the program.
#include "demos/widths/demo_widths.h"

#include <string>

#include "lib/font.h"
#include "lib/screen.h"
#include "lib/text.h"
#include "base/cp437.h"
#include "machine/dosfs.h"
#include "machine/input.h"

namespace {

// The directory prefix under which squish.fnt is found; "" when it is found
// nowhere, so both fonts are then looked for in the current directory.
std::string FindFontDirectory() {
  for (const char* dir : {"", "FONTS\\", "..\\FONTS\\", "..\\"}) {
    if (!machine::DirFirst(std::string(dir) + "squish.fnt").empty()) return dir;
  }
  return "";
}

}  // namespace

int RunDemoWidths() {
  using machine::Cp437;
  SetScreen(kScreen320x200);
  ClearScreen(106);
  DrawBox(3, 3, 316, 97, 15, -1);
  DrawBox(3, 101, 316, 196, 15, -1);

  const std::string fontDirectory = FindFontDirectory();
  const std::string symbols = Cp437("!$%&/()=?*'#-.;,<>|^°");

  std::string font = LoadFont(fontDirectory + "squish.fnt");
  DrawText(20, 14, 60, Cp437("Schrifttyp 1: feste Breite"), font);
  DrawText(20, 34, 62, Cp437("Hier ein Beispiel für eine"), font);
  DrawText(20, 54, 64, Cp437("Schrift mit fester Breite."), font);
  DrawText(20, 74, 66, symbols, font);

  font = LoadFont(fontDirectory + "old-germ.gl2");
  DrawTextProp(20, 114, 68, Cp437("Schrifttyp 2: variable Breite"), font);
  DrawTextProp(20, 134, 70, Cp437("Hier kann man sehen, wie breit"), font);
  DrawTextProp(20, 154, 72, Cp437("das Leerzeichen sein muß."), font);
  DrawTextProp(20, 174, 74, symbols, font);

  machine::KeyWait();
  SetScreen(kScreenText);
  return 0;
}
