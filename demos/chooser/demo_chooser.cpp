// Opens the file chooser centred on the screen in the demo's own colours and
// prints the chosen name (nothing behind the label when cancelled).
#include "demos/chooser/demo_chooser.h"

#include <string>

#include "lib/chooser.h"
#include "lib/mouse.h"
#include "lib/screen.h"
#include "lib/widgets.h"
#include "machine/console.h"
#include "base/cp437.h"

int RunDemoChooser() {
  ResetInputState();  // a program starts with no input memory
  SetDefaultWidgetColors();
  MouseStartup();

  lightColor = 89;
  faceColor = 65;
  darkColor = 161;
  textColor = 185;
  frameColor = 185;
  SetScreen(kScreen320x200);
  ClearScreen(26);
  LoadStandardFont();

  // -1, -1 is outside the accepted range: the chooser centres itself.
  std::string chosen = ChooseFile(-1, -1, "", machine::Cp437("Datei wählen"), standardFont);

  SetScreen(kScreenText);
  machine::PrintLine(machine::Cp437("Gewählte Datei: ") + chosen);
  return 0;
}
