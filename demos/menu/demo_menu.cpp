// Shows VMenuWindow, VMenuButton and VMenuTief in the default widget colours,
// then a second window in another colour set, and waits for a key.
#include "demos/menu/demo_menu.h"

#include "lib/chooser.h"
#include "lib/screen.h"
#include "lib/widgets.h"
#include "machine/input.h"

int RunDemoMenu() {
  SetDefaultWidgetColors();
  SetScreen(kScreen320x200);
  ClearScreen(3);
  LoadStandardFont();

  VMenuWindow(10, 10, 155, 190, 3, "VMenuWindow", standardFont);
  VMenuButton(25, 115, 140, 140, 5, "VMenuButton", standardFont);
  VMenuTief(25, 150, 140, 175, 2, "VMenuTief", standardFont);

  lightColor = 80;
  faceColor = 56;
  darkColor = 9;
  textColor = 15;
  frameColor = 104;
  VMenuWindow(165, 10, 310, 190, 3, "VMenuWindow", standardFont);

  machine::KeyWait();
  SetScreen(kScreenText);
  return 0;
}
