#include "demos/textmode/demo_textmode.h"

#include <string>

#include "machine/console.h"
#include "base/cp437.h"
#include "machine/input.h"
#include "machine/video.h"
#include "textmode/textmode.h"

namespace {

// One row of special characters: two groups at the second and third print zone.
void PrintSpecialRow(const std::string& firstGroup, const std::string& secondGroup) {
  machine::PrintZone();
  machine::Print(firstGroup);
  machine::PrintZone();
  machine::Print(secondGroup);
  machine::PrintLine();
}

}  // namespace

int RunDemoTextmode() {
  using machine::Cp437;

  machine::SetVideoMode(machine::kMode80x25Text);
  machine::Cls();
  machine::Locate(2, 1);
  machine::ShowCursor(false);

  machine::Print(Cp437("Dies ist ein Beispiel für die "));
  machine::Print(Cp437("Verwendung der Glyphra-Schriftarten"));
  machine::PrintLine();
  machine::PrintLine(Cp437("im Textmodus."));
  machine::PrintLine();
  machine::PrintLine(Cp437("Zuerst einige Sonderzeichen:"));
  machine::PrintLine();

  machine::Color(15);
  PrintSpecialRow("\xD7\xA5", "\xD8\xA4");
  machine::PrintLine();
  PrintSpecialRow("\xCE\xCF\xD1", "\xCE\xD0\xD1");
  machine::PrintLine();
  PrintSpecialRow("\xC7\xCA\xCC", "\xC7\xCB\xCC");

  // Colour test: 15 on 1 down to 9 on 7, each line followed by a shade character.
  for (int i = 1; i <= 7; ++i) {
    machine::Color(16 - i, i);
    machine::Locate(12 + i, 3 * i);
    machine::Print(Cp437(" Dies ist ein Test mit Farbe... 1234567890 "));
    machine::Locate(0, 3 * i + 55);
    machine::Print("\xB1");
  }

  machine::Color(14, 0);
  machine::Locate(21, 0);
  machine::Print(Cp437("Drücken Sie eine Taste, um die Schrift zu aktivieren!"));
  machine::KeyWait();

  // A missing SYMBOL.FNT changes nothing: the page keeps the standard glyphs.
  LoadTextFont(std::string("..\\FONTS\\SYMBOL.FNT"));

  machine::Locate(23, 0);
  machine::Print(Cp437("Hinweis: Dies ist der ganz normale "));
  machine::Print(Cp437("Textmodus mit 25 Zeilen und 80 Spalten!"));
  machine::KeyWait();

  // Each width change is a mode set and reloads the standard character set.
  machine::SetWidth(40);
  machine::SetWidth(80);
  return 0;
}
