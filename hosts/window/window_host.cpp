// The window host: the PC's picture in an SDL2 window, its keyboard and its
// mouse. The program polls; the host presents at most every 16 ms while it
// does and at every wait, and sleeps on SDL's event queue when nothing has
// happened for a while, so a program that waits for input costs almost no CPU.
#include "hosts/hosts.h"
#include "hosts/local_clock.h"

#ifdef GLYPHRA_HAVE_SDL2

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "base/outside_text.h"
#include "machine/close_request.h"
#include "hosts/pacing.h"
#include "hosts/picture_overlay.h"
#include "hosts/picture_scaling.h"
#include "hosts/picture_watch.h"
#include "hosts/program_title.h"
#include "hosts/terminal_text.h"
#include "hosts/window/sdl_handles.h"
#include "hosts/window/window_input.h"
#include "hosts/window/window_pointer.h"
#include "hosts/window/window_presenter.h"
#include "hosts/window/window_renderer.h"
#ifdef GLYPHRA_HAVE_X11
#include "hosts/window/window_x11_errors.h"
#endif
#include "machine/input.h"
#include "machine/render.h"
#include "machine/video.h"

namespace machine {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

using pacing::kPresentInterval;
// Polls sleep once this many in a row brought no input and found no new
// picture (each looks at the picture before it sleeps).
constexpr int kBusyPolls = 16;
constexpr auto kBusyPumpInterval = 1ms;
constexpr auto kInputWait = 250ms;
// Polls that do not sleep after the pointer moved: a program that looks at
// the keyboard and then at the mouse finds it moved at once.
constexpr int kPollsAfterMotion = 4;
// Exit code when the person closes the window.
constexpr int kWindowClosedExitCode = 0;

const char* const kChooseHost =
    "Hosts: window (Fenster), terminal (Textmodi im Terminal), headless (Skript); "
    "Wahl mit GLYPHRA_HOST=window|terminal|headless.";

struct PointerState {
  bool visible = false;
  int vx = 0, vy = 0;
  bool operator==(const PointerState&) const = default;
};

class WindowHost final : public Host {
 public:
  WindowHost(std::unique_ptr<window::SdlLibrary> sdl, window::WindowHandle window,
             std::unique_ptr<window::WindowPresenter> presenter, scaling::ScaleMode scaleMode)
      : sdl_(std::move(sdl)), window_(std::move(window)), presenter_(std::move(presenter)), scaleMode_(scaleMode) {
    int w, h;
    SDL_GetWindowSize(window_.get(), &w, &h);
    windowX_ = w / 2;
    windowY_ = h / 2;
    lastCheck_ = lastActivity_ = Clock::now();
  }

  void Poll(PollReason reason) override {
    const auto now = Clock::now();
    // An idle poll sleeps on the event queue: an event ends the sleep at once.
    // A poll that would sleep looks at the picture first: a program that drew
    // since is busy, and is not slowed.
    // Slices of 2 ms keep a program that watches the clock while it polls
    // on time. One that has not read the clock since its last poll can
    // change nothing until input comes, which ends the wait at once: it
    // waits for that alone (a quarter second at most, in case).
    // A program that goes quiet after drawing has its picture shown before
    // the sleep, however soon after the last present: only a program that
    // keeps drawing is held to one present every kPresentInterval.
    auto sleep = quietPolls_ < kBusyPolls ? 0ms : pacing::IdleSleep(now - lastActivity_, 0ms);
    if (sleep > 0ms && !clockRead_) sleep = kInputWait;
    clockRead_ = false;
    ++quietPolls_;
    if (sleep > 0ms && watch_.Changed(GetVga())) {
      pictureChanged_ = true;
      Touch();
      sleep = 0ms;
    }
    if (sleep > 0ms && (pictureChanged_ || mustPresent_)) {
      lastCheck_ = now;
      PresentIfChanged();
    }
    if (sleep == 0ms) {
      // A run of busy polls reads the display's queue once a millisecond:
      // each read costs system calls, and a program polls far more often.
      if (now - lastPump_ >= kBusyPumpInterval) PumpEvents();
    } else {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(sleep.count()))) {
        HandleEvent(event);
        TakeEvents();
      }
      EndIfWindowGone();
    }
    if (now - lastCheck_ >= kPresentInterval) {
      lastCheck_ = now;
      if (PresentIfChanged()) Touch();
    }
    if (reason == PollReason::MouseStatus) FeedMouse();
  }

  void Wait(uint32_t microseconds) override {
    const auto deadline = Clock::now() + std::chrono::microseconds(microseconds);
    PumpEvents();
    PresentIfChanged();
    lastCheck_ = Clock::now();
    for (;;) {
      PumpEvents();
      const auto left = deadline - Clock::now();
      if (left <= 0s) break;
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
      if (ms >= 1) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, int(std::min<long long>(ms, 50)))) HandleEvent(event);
        EndIfWindowGone();
      } else {
        std::this_thread::sleep_for(left);
      }
    }
  }

  double SecondsSinceMidnight() override {
    clockRead_ = true;
    return LocalSecondsSinceMidnight();
  }

  void ModeChanged() override { mustPresent_ = true; }
  void CharSetLoaded() override { mustPresent_ = true; }

  // A DOS screen stays in view after a program ends; the window does not, so
  // what the text screen shows goes to standard output.
  void ProgramEnded() override {
    SDL_HideWindow(window_.get());
    WriteTextScreen(GetVga(), stdout);
  }

 private:
  // Reads the display's queue once, then handles what SDL holds.
  void PumpEvents() {
    SDL_PumpEvents();
    TakeEvents();
  }

  // Handles the events SDL holds without reading the display again (each
  // SDL_PollEvent would).
  void TakeEvents() {
    lastPump_ = Clock::now();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) HandleEvent(event);
    EndIfWindowGone();
  }

  // A window destroyed by another client ends the program as closing it does.
  static void EndIfWindowGone() {
#ifdef GLYPHRA_HAVE_X11
    if (window::GuardedXWindowGone()) throw PowerOff(kWindowClosedExitCode, "Fenster geschlossen");
#endif
  }

  // The close button or Alt+F4: a request to a program that hears of it,
  // otherwise the program's end.
  void Close() {
    if (!HearsCloseRequests()) throw PowerOff(kWindowClosedExitCode, "Fenster geschlossen");
    RequestClose();
  }

  void HandleEvent(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        Close();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            Close();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            if (held_ != 0) ChangeButtons(0);
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
            mustPresent_ = true;
            lastCheck_ = Clock::time_point{};  // present at the next poll
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN: {
        Touch();
        const SDL_Keysym& k = e.key.keysym;
        if (window::IsFullScreenToggle(k.sym, k.mod)) {
          if (!e.key.repeat) ToggleFullScreen();
          break;
        }
        std::string key = window::KeyDownToKeyString(k.sym, k.mod);
        if (!key.empty()) PushKey(key);  // a full buffer drops the key, as the BIOS does
        break;
      }
      case SDL_TEXTINPUT:
        Touch();
        for (const std::string& key : window::TextToKeyStrings(e.text.text)) PushKey(key);
        break;
      case SDL_MOUSEMOTION:
        // Not activity: a program that reacts draws, and a poll sees that.
        // The next polls do not sleep, so that the program's next look at
        // the mouse finds it moved.
        windowX_ = e.motion.x;
        windowY_ = e.motion.y;
        quietPolls_ = std::min(quietPolls_, kBusyPolls - kPollsAfterMotion);
        break;
      case SDL_MOUSEWHEEL: {
        Touch();
        const float notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
        for (const std::string& key : wheel_.Turn(notches)) PushKey(key);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        Touch();
        windowX_ = e.button.x;
        windowY_ = e.button.y;
        int bit = window::ButtonBit(e.button.button);
        if (bit != 0) ChangeButtons(e.type == SDL_MOUSEBUTTONDOWN ? (held_ | bit) : (held_ & ~bit));
        break;
      }
      default:
        break;
    }
  }

  void Touch() {
    lastActivity_ = Clock::now();
    quietPolls_ = 0;
  }

  // Where the picture lies in the window, in window coordinates.
  window::Area PictureArea() {
    int w, h, pw, ph;
    SDL_GetWindowSize(window_.get(), &w, &h);
    FrameSize(pw, ph);
    return scaling::PlanScale(scaleMode_, pw, ph, w, h).target;
  }

  void WindowToVirtual(int x, int y, int& vx, int& vy) {
    int maxX, maxY;
    MouseVirtualRange(maxX, maxY);
    window::WindowToVirtual(PictureArea(), maxX, maxY, x, y, vx, vy);
  }

  // The mouse driver keeps each change of the buttons where it happened,
  // for the status reads to come.
  void ChangeButtons(int held) {
    held_ = held;
    int vx, vy;
    WindowToVirtual(windowX_, windowY_, vx, vy);
    SetMouseState(vx, vy, held_);
  }

  void FeedMouse() {
    int vx, vy;
    WindowToVirtual(windowX_, windowY_, vx, vy);
    SetMouseState(vx, vy, held_);
  }

  // The pointer to draw into the picture: none while the system shows it.
  PointerState Pointer() {
    PointerState p;
    const bool visible = MousePointerVisible();
    int w, h;
    FrameSize(w, h);
    const window::Area area = PictureArea();
    const auto factor = [](int across, int size) { return size > 0 ? int(std::lround(double(across) / size)) : 1; };
    if (systemPointer_.Update(visible, factor(area.w, w), factor(area.h, h))) return p;
    p.visible = visible;
    if (p.visible) WindowToVirtual(windowX_, windowY_, p.vx, p.vy);
    return p;
  }

  // Presents what changed. True when the program changed its picture (a
  // program that draws is busy; a moved pointer alone says nothing of it).
  bool PresentIfChanged() {
    const bool pictureChanged = watch_.Changed(GetVga()) || pictureChanged_;
    pictureChanged_ = false;
    const PointerState pointer = Pointer();
    if (!pictureChanged && !mustPresent_ && pointer == pointerShown_) return false;
    Present(pointer);
    return pictureChanged;
  }

  // Renders and scales only the rows that changed; the arrow drawn into
  // the picture (now or at the last present) takes every row.
  void Present(const PointerState& pointer) {
    const Vga& vga = GetVga();
    int first, last;
    watch_.TakeChangedRows(first, last);
    int w, h;
    FrameSize(w, h);
    if (w <= 0 || h <= 0) return;
    const bool resized = frame_.width != w || frame_.height != h;
    if (pointer.visible || pointerShown_.visible || resized) first = 0, last = h - 1;
    first = std::max(first, 0);
    last = std::min(last, h - 1);
    if (first <= last) {
      RenderFrameRows(frame_, first, last);
      hostpicture::DrawTextCursor(frame_, vga);
      if (pointer.visible) {
        int maxX, maxY, fx, fy;
        MouseVirtualRange(maxX, maxY);
        hostpicture::VirtualToFrame(frame_, maxX, maxY, pointer.vx, pointer.vy, fx, fy);
        hostpicture::DrawPointer(frame_, fx, fy);
      }
    }
    presenter_->Present(frame_.rgb.data(), w, h, first, last, scaleMode_, mustPresent_ || resized);
    pointerShown_ = pointer;
    mustPresent_ = false;
  }

  void ToggleFullScreen() {
    fullScreen_ = !fullScreen_;
    SDL_SetWindowFullscreen(window_.get(), fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    mustPresent_ = true;
  }

  // Declared in the order they are made; they go in the reverse order.
  std::unique_ptr<window::SdlLibrary> sdl_;
  window::WindowHandle window_;
  std::unique_ptr<window::WindowPresenter> presenter_;
  scaling::ScaleMode scaleMode_;
  Frame frame_;
  hostpicture::PictureWatch watch_;
  window::WheelToKeys wheel_;
  window::SystemPointer systemPointer_;
  PointerState pointerShown_;
  bool mustPresent_ = true;
  bool pictureChanged_ = false;  // seen by a poll, not yet presented
  bool fullScreen_ = false;
  bool clockRead_ = false;  // since the last poll
  Clock::time_point lastCheck_, lastActivity_, lastPump_;
  int quietPolls_ = 0;             // polls in a row without input or a new picture
  int windowX_ = 0, windowY_ = 0;  // the pointer in window pixels
  int held_ = 0;  // the buttons held, as the events tell
};

#ifdef GLYPHRA_HAVE_X11
// Sees the X events (as SDL_SYSWMEVENT) for a DestroyNotify of the window
// and drops them all before they are queued: queued, each would make SDL
// send a wake-up event, itself an X event, in an endless chain while the
// host waits.
int NoteDestroyedWindow(void*, SDL_Event* e) {
  if (e->type != SDL_SYSWMEVENT) return 1;
  if (e->syswm.msg->subsystem == SDL_SYSWM_X11 && e->syswm.msg->msg.x11.event.type == DestroyNotify)
    window::NoteXWindowDestroyed(e->syswm.msg->msg.x11.event.xdestroywindow.window);
  return 0;
}
#endif

bool HasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

void InitialSize(int& w, int& h) {
  SDL_Rect usable{0, 0, 640, 480 + 48};
  SDL_GetDisplayUsableBounds(0, &usable);
  scaling::DefaultWindowSize(usable.w, usable.h, w, h);
}

// GLYPHRA_SCALE: an unknown value is named on standard error, and the default holds.
scaling::ScaleMode ScaleModeFromEnvironment() {
  const char* value = std::getenv("GLYPHRA_SCALE");
  const std::string name = value != nullptr ? value : "";
  if (const auto mode = scaling::ParseScaleMode(name)) return *mode;
  std::fprintf(stderr, "GLYPHRA_SCALE=%s gibt es nicht; möglich sind sharp, integer und nearest. Es gilt sharp.\n",
               outside::Shown(name).c_str());
  return scaling::ScaleMode::Sharp;
}

}  // namespace

std::unique_ptr<Host> MakeWindowHost(const std::string& programName, std::string& error) {
  // SIGINT and SIGTERM are the PC's own (machine/termination): they end the
  // program at its next poll, as without a window, not through SDL's quit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The window's class, read when SDL starts: SDL before 2.28 takes it from
  // the environment only, later ones from the app name. A class the user set
  // in the environment stays.
  const std::string windowClass = ProgramClass(programName);
  ::setenv("SDL_VIDEO_X11_WMCLASS", windowClass.c_str(), 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", windowClass.c_str(), 0);
  SDL_SetHint(SDL_HINT_APP_NAME, windowClass.c_str());
  const bool windowSurface = window::ChooseWindowSurface();
#ifdef GLYPHRA_HAVE_X11
  window::InstallXErrorGuard();
#endif
  // SDL falls back to drivers that show nothing (offscreen, dummy) when there
  // is no display; those count only when chosen with SDL_VIDEODRIVER.
  const bool driverChosen = HasEnv("SDL_VIDEODRIVER");
#ifdef __linux__
  if (!driverChosen && !HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) {
    error = std::string("Kein Fenster möglich: kein Display (DISPLAY und WAYLAND_DISPLAY sind leer). ") +
            kChooseHost;
    return nullptr;
  }
  // Without a Wayland display, only X11 is tried (no Wayland noise on stderr).
  if (!driverChosen && !HasEnv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
  auto sdl = std::make_unique<window::SdlLibrary>();  // quits SDL on every way out
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("Kein Fenster möglich (") + SDL_GetError() + "). " + kChooseHost;
    return nullptr;
  }
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
    error = "Kein Fenster möglich: kein Display (SDL fand nur den Treiber " + driver + "). " + kChooseHost;
    return nullptr;
  }
  int w, h;
  InitialSize(w, h);
  window::WindowHandle window(SDL_CreateWindow(ProgramTitle(programName).c_str(), SDL_WINDOWPOS_CENTERED,
                                               SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN));
  std::string refused = SDL_GetError();
  auto presenter = window ? window::WindowPresenter::Make(window.get(), windowSurface, refused) : nullptr;
  if (!presenter) {
    error = "Kein Fenster möglich (" + refused + "). " + kChooseHost;
    return nullptr;
  }
#ifdef GLYPHRA_HAVE_X11
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (SDL_GetWindowWMInfo(window.get(), &wm) && wm.subsystem == SDL_SYSWM_X11) {
    window::GuardXWindow(wm.info.x11.window);
    SDL_SetEventFilter(NoteDestroyedWindow, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }
#endif
  // Every request about the window goes out before it shows, so none of
  // them can undo what a window manager or a person does to it later.
  SDL_SetWindowMinimumSize(window.get(), 320, 240);
  SDL_ShowWindow(window.get());
  SDL_PumpEvents();
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  return std::make_unique<WindowHost>(std::move(sdl), std::move(window), std::move(presenter),
                                      ScaleModeFromEnvironment());
}

}  // namespace machine

#else  // built without SDL2

namespace machine {
std::unique_ptr<Host> MakeWindowHost(const std::string&, std::string& error) {
  error =
      "Kein Fenster möglich: ohne SDL2 gebaut. Hosts: terminal (Textmodi im Terminal), headless "
      "(Skript); Wahl mit GLYPHRA_HOST=terminal|headless.";
  return nullptr;
}
}  // namespace machine

#endif
