// Mouse and keyboard input through the mouse driver and the keyboard buffer.
#include "lib/mouse.h"

#include "machine/input.h"
#include "machine/video.h"

int mousePresent = 0;
int mouseX = 0;
int mouseY = 0;

namespace {

int lastButtonMask = 0;  // from the driver's most recent status reply

// No last event: a time before midnight, so that the next event is never a
// repeat, also in the first 0.6 s of a day.
constexpr float kNoEvent = -1.0f;

// The last event recorded by WaitInput, for telling a double click.
float lastEventTime = kNoEvent;
int lastEventButtons = 0;
int lastEventX = 0;
int lastEventY = 0;

constexpr float kRepeatWindow = 0.6f;

// Integer division rounding down, as the conversion asks.
int FloorDiv(int value, int divisor) {
  int q = value / divisor;
  if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) --q;
  return q;
}

}  // namespace

void ResetInputState() {
  mousePresent = 0;
  mouseX = 0;
  mouseY = 0;
  ForgetMouseButtons();
  lastEventTime = kNoEvent;
  lastEventButtons = 0;
  lastEventX = 0;
  lastEventY = 0;
}

void MouseStartup() { mousePresent = machine::MouseReset(); }

void MouseShow() {
  if (mousePresent == 0) return;
  machine::MouseShowPointer();
}

void MouseHide() {
  if (mousePresent == 0) return;
  machine::MouseHidePointer();
}

int MouseStatus() {
  if (mousePresent == 0) return 0;
  int mode = machine::GetVideoMode() & 0xFF;
  int buttons = 0, cx = 0, dx = 0;
  ReadMouseDriver(buttons, cx, dx);
  // BIOS mode numbers, as function 0Fh gives them.
  switch (mode) {
    case 0x00:
    case machine::kMode40x25Text:  // 40-column text: row, column
      mouseX = FloorDiv(dx, 8) + 1;
      mouseY = FloorDiv(cx, 16) + 1;
      break;
    case 0x02:
    case machine::kMode80x25Text:  // 80-column text: row, column
      mouseX = FloorDiv(dx, 8) + 1;
      mouseY = FloorDiv(cx, 8) + 1;
      break;
    case 0x04:
    case 0x09:
    case 0x0D:
    case machine::kMode320x200x256:  // 320-pixel-wide graphics: the driver counts two per pixel
      mouseX = FloorDiv(cx, 2);
      mouseY = dx;
      break;
    default:
      mouseX = cx;
      mouseY = dx;
      break;
  }
  return buttons;
}

void ReadMouseDriver(int& buttons, int& cx, int& dx) {
  machine::MouseGetStatus(buttons, cx, dx);
  lastButtonMask = buttons;
}

void WaitForButtonRelease() {
  while (lastButtonMask > 0) {
    int buttons = 0, cx = 0, dx = 0;
    ReadMouseDriver(buttons, cx, dx);
  }
}

void ForgetMouseButtons() { lastButtonMask = 0; }

void MouseWaitRelease() {
  if (mousePresent == 0) return;
  WaitForButtonRelease();
}

void WaitInput(std::string& key, int& buttons, int& repeat) {
  key.clear();
  buttons = 0;
  while (key.empty() && buttons == 0) {
    key = machine::KeyPoll();
    buttons = MouseStatus();
  }
  float now = machine::Timer();
  // A time earlier than the last event (the clock wrapped at midnight) is
  // never a repeat, however close the sum of the two looks.
  bool isRepeat = now >= lastEventTime && now < lastEventTime + kRepeatWindow && buttons == lastEventButtons &&
                  mouseX == lastEventX && mouseY == lastEventY;
  if (isRepeat) {
    repeat = 1;
    lastEventTime = kNoEvent;  // a third click right after is a new event
  } else {
    repeat = 0;
    lastEventTime = now;
    lastEventButtons = buttons;
    lastEventX = mouseX;
    lastEventY = mouseY;
  }
}
