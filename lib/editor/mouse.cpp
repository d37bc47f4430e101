// The editor's mouse procedures. The editor refuses to run without a mouse,
// so none of them tests mousePresent, and the editor only reads the mouse on
// the 320x200 screen, so the status always converts as mode 13h does.
#include "lib/mouse.h"
#include "lib/editor/editor_lib.h"
#include "machine/input.h"

namespace ed {

void ResetEditorMouse() { ForgetMouseButtons(); }

void MouseShow() { machine::MouseShowPointer(); }

void MouseHide() { machine::MouseHidePointer(); }

int MouseStatus() {
  int buttons = 0, cx = 0, dx = 0;
  ReadMouseDriver(buttons, cx, dx);
  mouseX = cx / 2;
  mouseY = dx;
  return buttons;
}

void MouseWaitRelease() { WaitForButtonRelease(); }

}  // namespace ed
