// Mouse driver, BIOS keyboard buffer, clock, wait and command line.
#include "machine/input.h"

#include <algorithm>
#include <deque>

#include "machine/close_request.h"
#include "machine/internal.h"
#include "machine/host.h"
#include "machine/termination.h"
#include "machine/video.h"

namespace machine {
namespace {

// Counted in key strings, so an extended key of two bytes takes one place like any other; PushKey
// refuses the sixteenth.
constexpr size_t kKeyBufferSize = 15;
// Button changes kept for status reads; beyond, the last one is overwritten.
constexpr size_t kMaxButtonChanges = 16;

struct ButtonChange {
  int buttons, x, y;  // the buttons held from then on; the pointer at the change
};

struct MouseState {
  bool installed = true;
  int showCounter = -1;           // the pointer shows at 0
  int x = 0, y = 0, buttons = 0;  // as the host reported it last
  // Changes of the buttons that no status read has returned yet, oldest first.
  std::deque<ButtonChange> changes;
};

// Shared by the host's calls and the program's without a lock, so both must come from one thread.
MouseState mouse;
std::deque<std::string> keys;
std::string commandLine;

}  // namespace

namespace internal {

// A fresh MouseState also empties the queued changes and puts the show counter back to -1. The
// command line is not touched here.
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

// Only the counter and the queued changes are reset: the pointer position and the held buttons
// stay as the host last reported them.
int MouseReset() {
  if (!mouse.installed) return 0;
  mouse.showCounter = -1;
  DropUnseenButtonChanges();
  return 0xFFFF;
}

// Hides nest: after two hides of a visible pointer the counter is -2 and two shows are needed.
// Stopping at 0 keeps surplus shows from cancelling a later hide.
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
  // Polled before the queue is read, so that changes the host reports during the poll count for
  // this very reply.
  CurrentHost().Poll(PollReason::MouseStatus);
  EndIfTerminationSignalled();
  // A press and release between two reads queue {1, x, y} and {0, x, y}: the first read returns 1
  // where the press happened, the second 0. The current state is the answer only when the queue is
  // empty.
  ButtonChange reply{mouse.buttons, mouse.x, mouse.y};
  if (!mouse.changes.empty()) {
    reply = mouse.changes.front();
    mouse.changes.pop_front();
  }
  int maxX, maxY;
  // Clamped on reading, not on storing, because the mode may have changed since the host reported
  // the position.
  MouseVirtualRange(maxX, maxY);
  buttons = reply.buttons & 7;
  x = std::clamp(reply.x, 0, maxX);
  y = std::clamp(reply.y, 0, maxY);
}

void SetMouseState(int x, int y, int buttons) {
  // Compared with the last reported mask, so pure movement queues nothing and only updates the
  // current position.
  if (buttons != mouse.buttons) {
    const ButtonChange change{buttons, x, y};
    // When the queue is full the newest change replaces the last entry, so the final entry still
    // agrees with the buttons held now.
    if (mouse.changes.size() < kMaxButtonChanges)
      mouse.changes.push_back(change);
    else
      mouse.changes.back() = change;
  }
  mouse.x = x;
  mouse.y = y;
  mouse.buttons = buttons;
}

int ButtonChangesWaiting() { return int(mouse.changes.size()); }

void DropUnseenButtonChanges() { mouse.changes.clear(); }

void SetMouseInstalled(bool installed) { mouse.installed = installed; }

bool MouseInstalled() { return mouse.installed; }

std::string KeyPoll() {
  CurrentHost().Poll(PollReason::KeyboardPoll);
  EndIfTerminationSignalled();
  if (keys.empty()) return {};
  std::string key = std::move(keys.front());
  keys.pop_front();
  return key;
}

// Goes through KeyPoll on each round, so the host can deliver keys and a signalled termination is
// noticed while waiting.
std::string KeyWait() {
  for (;;) {
    std::string key = KeyPoll();
    if (!key.empty()) return key;
  }
}

bool PushKey(const std::string& key) {
  // An empty string must stay out of the queue, since KeyPoll's callers take "" to mean that no
  // key was there.
  bool valid = key.size() == 1 || (key.size() == 2 && key[0] == '\0');
  if (!valid || keys.size() >= kKeyBufferSize) return false;
  keys.push_back(key);
  return true;
}

std::string KeyWaitOrCloseRequest() {
  for (;;) {
    // Tested before each poll, so a waiting close request wins over queued keys, which remain in
    // the buffer.
    if (CloseRequested()) return {};
    std::string key = KeyPoll();
    if (!key.empty()) return key;
  }
}

int KeysWaiting() { return int(keys.size()); }

// Late in the day a float's steps are 1/128 second, so shorter intervals do not show in
// differences of two readings.
float Timer() { return float(CurrentHost().SecondsSinceMidnight()); }

void WaitMicroseconds(uint32_t microseconds) {
  CurrentHost().Wait(microseconds);
  EndIfTerminationSignalled();
}

std::string CommandLine() { return commandLine; }

void SetCommandLine(const std::string& text) { commandLine = text; }

}  // namespace machine
