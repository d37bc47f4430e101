#pragma once
// X errors about the window host's own window once it is gone. Xlib's
// default handler ends the process with exit 1 at any error; SDL chains to
// whatever handler was installed before it. Two errors are part of a normal
// end rather than faults: SDL wakes its event wait with an event sent over a
// second connection, which can reach the server after the window was
// destroyed over the first; and another client may destroy the window (a
// window manager's kill, `xdotool windowclose`), after which SDL's requests
// on it fail. Errors that name the guarded window are noted and dropped;
// every other error still goes to the handler before.
namespace machine::window {

// Installs the handler (once). Call before SDL_Init, so SDL chains to it.
void InstallXErrorGuard();

// The X window whose errors are dropped from now on (0: none).
void GuardXWindow(unsigned long xid);

// Whether an X error or its destruction showed that the guarded window is gone.
bool GuardedXWindowGone();

// Notes that the guarded window was destroyed (DestroyNotify seen) when
// `xid` is that window.
void NoteXWindowDestroyed(unsigned long xid);

}  // namespace machine::window
