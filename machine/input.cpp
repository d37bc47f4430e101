// Mouse driver, BIOS keyboard buffer, clock, wait and command line.
#include "machine/input.h"

#include <algorithm>
#include <deque>

#include "machine/close_request.h"
#include "machine/internal.h"
#include "machine/host.h"
#include "machine/video.h"

namespace machine {
namespace {

constexpr size_t kKeyBufferSize = 15;

struct MouseState {
  bool installed = true;
  int showCounter = -1;           // the pointer shows at 0
  int x = 0, y = 0, buttons = 0;  // as the host reported it
};

MouseState mouse;
std::deque<std::string> keys;
std::string commandLine;

}  // namespace

namespace internal {

void ResetInput(bool mouseInstalled) {
  mouse = MouseState{};
  mouse.installed = mouseInstalled;
  keys.clear();
}

}  // namespace internal

void MouseVirtualRange(int& maxX, int& maxY) {
  const Vga& v = GetVga();
  maxX = 639;
  if (v.mode == kMode640x480x16)
    maxY = 479;
  else if (IsTextMode(v.mode))
    maxY = 8 * v.textRows - 1;
  else
    maxY = 199;
}

int MouseReset() {
  if (!mouse.installed) return 0;
  mouse.showCounter = -1;
  return 0xFFFF;
}

void MouseShowPointer() {
  if (mouse.installed && mouse.showCounter < 0) ++mouse.showCounter;
}

void MouseHidePointer() {
  if (mouse.installed && mouse.showCounter > -32768) --mouse.showCounter;
}

bool MousePointerVisible() { return mouse.installed && mouse.showCounter == 0; }

void MouseGetStatus(int& buttons, int& x, int& y) {
  if (!mouse.installed) {
    buttons = x = y = 0;
    return;
  }
  CurrentHost().Poll(PollReason::MouseStatus);
  int maxX, maxY;
  MouseVirtualRange(maxX, maxY);
  buttons = mouse.buttons & 7;
  x = std::clamp(mouse.x, 0, maxX);
  y = std::clamp(mouse.y, 0, maxY);
}

void SetMouseState(int x, int y, int buttons) {
  mouse.x = x;
  mouse.y = y;
  mouse.buttons = buttons;
}

void SetMouseInstalled(bool installed) { mouse.installed = installed; }

std::string KeyPoll() {
  CurrentHost().Poll(PollReason::KeyboardPoll);
  if (keys.empty()) return {};
  std::string key = std::move(keys.front());
  keys.pop_front();
  return key;
}

std::string KeyWait() {
  for (;;) {
    std::string key = KeyPoll();
    if (!key.empty()) return key;
  }
}

bool PushKey(const std::string& key) {
  bool valid = key.size() == 1 || (key.size() == 2 && key[0] == '\0');
  if (!valid || keys.size() >= kKeyBufferSize) return false;
  keys.push_back(key);
  return true;
}

std::string KeyWaitOrCloseRequest() {
  for (;;) {
    if (CloseRequested()) return {};
    std::string key = KeyPoll();
    if (!key.empty()) return key;
  }
}

int KeysWaiting() { return int(keys.size()); }

float Timer() { return float(CurrentHost().SecondsSinceMidnight()); }

void WaitMicroseconds(uint32_t microseconds) { CurrentHost().Wait(microseconds); }

std::string CommandLine() { return commandLine; }

void SetCommandLine(const std::string& text) { commandLine = text; }

}  // namespace machine
