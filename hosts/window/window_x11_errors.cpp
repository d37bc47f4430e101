// The X error guard of the window host.
#include "hosts/window/window_x11_errors.h"

#include <X11/Xlib.h>

#include <atomic>

namespace machine::window {
namespace {

std::atomic<unsigned long> guarded{0};
std::atomic<bool> gone{false};
int (*previous)(Display*, XErrorEvent*) = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  const unsigned long xid = guarded.load();
  if (xid != 0 && error->resourceid == xid) {
    gone = true;
    return 0;
  }
  return previous != nullptr ? previous(display, error) : 0;
}

}  // namespace

// The static initialiser runs once: a second XSetErrorHandler could hand back OnXError itself as
// `previous`, and an error on another resource would then recurse without end.
void InstallXErrorGuard() {
  static const bool installed = [] {
    previous = XSetErrorHandler(OnXError);
    return true;
  }();
  (void)installed;
}

void GuardXWindow(unsigned long xid) {
  guarded = xid;
  gone = false;
}

bool GuardedXWindowGone() { return gone.load(); }

void NoteXWindowDestroyed(unsigned long xid) {
  // 0 stands for no guarded window, so without the first test an `xid` of 0 would match it and set
  // `gone`.
  if (xid != 0 && xid == guarded.load()) gone = true;
}

}  // namespace machine::window
