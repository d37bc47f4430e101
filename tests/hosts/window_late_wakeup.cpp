// A wake-up event that reaches the X server after the window host's window
// is gone, as SDL's second connection can send one at the end of a program:
// the process must go on (Xlib's default handler would end it with exit 1).
// Exit 0 when the late event was survived. Needs a display.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <memory>
#include <string>

#include "hosts/hosts.h"

int main() {
  std::string error;
  std::unique_ptr<machine::Host> host = machine::MakeWindowHost("window-late-wakeup", error);
  if (!host) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(SDL_GetWindowFromID(1), &wm) || wm.subsystem != SDL_SYSWM_X11) {
    std::fprintf(stderr, "no X11 window\n");
    return 2;
  }
  const Window gone = wm.info.x11.window;
  // Connected before the host goes: a server that loses its last client resets.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  host.reset();  // destroys the window and closes SDL's connections

  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = gone;
  event.xclient.format = 32;
  XSendEvent(display, gone, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  std::puts("survived");
  return 0;
}
