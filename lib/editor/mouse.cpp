// The editor's mouse procedures. The editor refuses to run without a mouse,
// so none of them tests mousePresent, and the editor only reads the mouse on
// the 320x200 screen, so the status always converts as mode 13h does.
#include "lib/editor/editor_lib.h"
#include "lib/mouse.h"
#include "machine/input.h"

namespace ed {

namespace {
int lastButtonMask = 0;  // from the driver's most recent status reply
}

void ResetEditorMouse() { lastButtonMask = 0; }

void MouseShow() { machine::MouseShowPointer(); }

void MouseHide() { machine::MouseHidePointer(); }

int MouseStatus() {
  int buttons = 0, cx = 0, dx = 0;
  machine::MouseGetStatus(buttons, cx, dx);
  lastButtonMask = buttons;
  mouseX = cx / 2;
  mouseY = dx;
  return buttons;
}

void MouseWaitRelease() {
  // No poll before the first test: the caller has just read the buttons.
  while (lastButtonMask > 0) {
    int buttons = 0, cx = 0, dx = 0;
    machine::MouseGetStatus(buttons, cx, dx);
    lastButtonMask = buttons;
  }
}

}  // namespace ed
