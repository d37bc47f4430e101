// The terminal host: the PC's text screen on the terminal that started the
// program, its keys from that terminal in raw mode. Without a terminal
// (output to a pipe or a file) it shows nothing while the program runs,
// reads no keys, and writes the text screen as plain lines at the end.
// The terminal is put back as it was on every way out: the program's end,
// Ctrl+C, a fatal signal, a stop (Ctrl+Z, resumed in raw mode again).
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <thread>
#include <vector>

#include "hosts/hosts.h"
#include "hosts/local_clock.h"
#include "hosts/pacing.h"
#include "hosts/terminal/terminal_console.h"
#include "hosts/terminal/terminal_input.h"
#include "hosts/terminal/terminal_screen.h"
#include "hosts/terminal_text.h"
#include "machine/input.h"
#include "machine/termination.h"
#include "machine/video.h"

namespace machine {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

using pacing::kPresentInterval;
constexpr auto kEscapeTimeout = 30ms;  // a lone ESC is the Esc key after this
constexpr auto kNoKeyboardLimit = 2s;  // polling for keys that cannot come
// Exit codes of the ways the terminal host ends a program.
constexpr int kGraphicsModeExitCode = 2;
constexpr int kNoKeyboardExitCode = 3;
// A signal that ends the program: 128 + its number.
constexpr int kSignalExitBase = 128;

// What the signal handlers need to put the terminal back; set before they
// are installed, read only by them and by RestoreTerminal.
struct TerminalState {
  volatile sig_atomic_t drawing = 0;  // escape sequences sent: reset colours, show cursor
  volatile sig_atomic_t raw = 0;      // termios changed
  termios saved{};
  termios rawMode{};
  // The virtual console whose font the program replaced, put back on every
  // way out but the normal end (where textfont leaves its font active).
  terminal::VirtualConsole* console = nullptr;
};
TerminalState terminalState;
volatile sig_atomic_t mustRedraw = 0;

constexpr int kFatalSignals[] = {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Signals that end the program at its next poll, so that it can keep its work.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kHandledSignals[] = {SIGINT, SIGTSTP, SIGWINCH, SIGTERM, SIGHUP,
                                   SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Async-signal-safe.
void RestoreTerminal() {
  if (terminalState.drawing) {
    static const char reset[] = "\x1b[0m\x1b[?25h\r\n";
    ssize_t ignored = ::write(STDOUT_FILENO, reset, sizeof reset - 1);
    (void)ignored;
    terminalState.drawing = 0;
  }
  if (terminalState.raw) {
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &terminalState.saved);
    terminalState.raw = 0;
  }
}

void InstallHandler(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(sig, &action, nullptr);
}

void OnFatalSignal(int sig) {
  RestoreTerminal();
  if (terminalState.console != nullptr) terminalState.console->RestoreFont();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// The first Ctrl+C, SIGTERM or SIGHUP ends the program at its next poll; a
// second one at once.
void OnEndingSignal(int sig) {
  if (NoteTerminationSignal(sig)) OnFatalSignal(sig);
}

void OnResize(int) { mustRedraw = 1; }

void OnStop(int) {
  const bool wasDrawing = terminalState.drawing, wasRaw = terminalState.raw;
  RestoreTerminal();
  ::signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGTSTP);  // stops here until the shell continues the process
  InstallHandler(SIGTSTP, OnStop);
  if (wasRaw) {
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &terminalState.rawMode);
    terminalState.raw = 1;
  }
  terminalState.drawing = wasDrawing;
  mustRedraw = 1;
}

void WriteAll(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += size_t(n);
  }
}

void TerminalSize(int& rows, int& cols) {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows = size.ws_row;
    cols = size.ws_col;
  } else {
    rows = 25;
    cols = 80;
  }
}

class TerminalHost final : public Host {
 public:
  TerminalHost(std::string name, bool display, bool keyboard,
               std::unique_ptr<terminal::VirtualConsole> console)
      : name_(std::move(name)),
        display_(display),
        keyboard_(keyboard),
        console_(std::move(console)),
        screen_(console_ != nullptr) {
    lastCheck_ = lastActivity_ = lastByte_ = Clock::now();
    mustRedraw = 0;
    if (keyboard_) {
      terminalState.rawMode = terminalState.saved;
      terminalState.rawMode.c_lflag &= ~tcflag_t(ICANON | ECHO | IEXTEN);
      terminalState.rawMode.c_iflag &= ~tcflag_t(ICRNL | INLCR | IXON);
      terminalState.rawMode.c_cc[VMIN] = 0;
      terminalState.rawMode.c_cc[VTIME] = 0;
    }
    terminalState.console = console_.get();
    if (display_ || console_) {
      for (int sig : kHandledSignals) {
        struct sigaction old {};
        ::sigaction(sig, nullptr, &old);
        oldHandlers_.emplace_back(sig, old);
      }
      for (int sig : kFatalSignals) InstallHandler(sig, OnFatalSignal);
      for (int sig : kEndingSignals) InstallHandler(sig, OnEndingSignal);
      InstallHandler(SIGTSTP, OnStop);
      InstallHandler(SIGWINCH, OnResize);
    }
    if (display_) {
      terminalState.drawing = 1;
      if (keyboard_ && ::tcsetattr(STDIN_FILENO, TCSADRAIN, &terminalState.rawMode) == 0)
        terminalState.raw = 1;
      std::atexit(RestoreTerminal);
      TerminalSize(rows_, cols_);
    }
  }

  ~TerminalHost() override {
    Leave();
    for (const auto& [sig, old] : oldHandlers_) ::sigaction(sig, &old, nullptr);
    terminalState.console = nullptr;
  }

  void Poll(PollReason reason) override {
    const auto now = Clock::now();
    CheckSignals();
    if (keyboard_)
      ReadKeys(now);
    else if (reason == PollReason::KeyboardPoll)
      NoKeyboard(now);
    if (display_ && now - lastCheck_ >= kPresentInterval) {
      lastCheck_ = now;
      if (Present()) lastActivity_ = now;
    }
    if (const auto sleep = pacing::IdleSleep(now - lastActivity_); sleep > 0ms) Sleep(sleep);
  }

  void Wait(uint32_t microseconds) override {
    const auto deadline = Clock::now() + std::chrono::microseconds(microseconds);
    CheckSignals();
    if (display_) Present();
    lastCheck_ = Clock::now();
    for (auto left = deadline - Clock::now(); left > 0s; left = deadline - Clock::now()) {
      Sleep(std::min<Clock::duration>(left, 50ms));
      CheckSignals();
      if (keyboard_) ReadKeys(Clock::now());
    }
    noKeyboardSince_.reset();
  }

  double SecondsSinceMidnight() override { return LocalSecondsSinceMidnight(); }

  void ModeChanged() override {
    if (console_) console_->RestoreFont();  // a mode set loads the standard font
    const int mode = GetVga().mode;
    if (mode == kMode640x480x16 || mode == kMode320x200x256) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%Xh", unsigned(mode));
      SwitchOff(kGraphicsModeExitCode,
                name_ + ": der Grafikmodus " + hex +
                    " lässt sich im Terminal nicht zeigen; dafür gibt es den Fenster-Host "
                    "(GLYPHRA_HOST=window).");
    }
  }

  void CharSetLoaded() override {
    const Vga& vga = GetVga();
    if (console_) console_->LoadFont(vga.charGen, vga.charHeight);
  }

  void ProgramEnded() override {
    // Ended by a signal that the PC saw before this host did.
    if (const int sig = TerminationSignal(); sig != 0 && farewell_.empty()) farewell_ = SignalFarewell(sig);
    // Switched off (Ctrl+C, no keyboard): the program did not end as it
    // meant to, so the console gets its own font back.
    if (console_ && !farewell_.empty()) console_->RestoreFont();
    if (display_) {
      if (IsTextMode(GetVga().mode)) Present();
      Leave();
    } else {
      WriteTextScreen(GetVga(), stdout);
    }
    // Said once the terminal is back, so the line stands below the screen.
    if (!farewell_.empty()) std::fprintf(stderr, "%s\n", farewell_.c_str());
  }

 private:
  void CheckSignals() {
    if (const int sig = TerminationSignal(); sig != 0) {
      SwitchOff(kSignalExitBase + sig, SignalFarewell(sig));
    }
    if (mustRedraw) {
      mustRedraw = 0;
      redraw_ = true;
      lastCheck_ = Clock::time_point{};
      TerminalSize(rows_, cols_);
    }
  }

  std::string SignalFarewell(int sig) const {
    return name_ + (sig == SIGINT ? ": abgebrochen (Strg+C)." : ": beendet (Signal " + std::to_string(sig) + ").");
  }

  [[noreturn]] void SwitchOff(int exitCode, const std::string& why) {
    farewell_ = why;
    throw PowerOff(exitCode, why);
  }

  // Shows what changed; true when something was sent.
  bool Present() {
    const std::string bytes = screen_.Update(GetVga(), rows_, cols_, redraw_);
    redraw_ = false;
    if (bytes.empty()) return false;
    WriteAll(bytes);
    return true;
  }

  void ReadKeys(Clock::time_point now) {
    char buffer[256];
    std::vector<std::string> keys;
    for (;;) {
      ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) break;
      decoder_.Feed(std::string_view(buffer, size_t(n)), keys);
      lastByte_ = lastActivity_ = now;
    }
    if (decoder_.Pending() && now - lastByte_ >= kEscapeTimeout) decoder_.Flush(keys);
    for (const std::string& key : keys) PushKey(key);  // a full buffer drops the key, as the BIOS does
  }

  // Keys cannot come: a program that keeps asking for one would wait forever.
  void NoKeyboard(Clock::time_point now) {
    if (!noKeyboardSince_) noKeyboardSince_ = now;
    if (now - *noKeyboardSince_ >= kNoKeyboardLimit)
      SwitchOff(kNoKeyboardExitCode,
                name_ +
                    ": wartet auf eine Taste, doch ohne Terminal gibt es keine Tastatur "
                    "(GLYPHRA_HOST=window, oder headless mit GLYPHRA_SCRIPT).");
  }

  // Sleeps for at most `span`, less when a key arrives.
  void Sleep(Clock::duration span) {
    const int ms = int(std::chrono::ceil<std::chrono::milliseconds>(span).count());
    if (keyboard_) {
      pollfd in{STDIN_FILENO, POLLIN, 0};
      ::poll(&in, 1, ms);
    } else {
      std::this_thread::sleep_for(span);
    }
  }

  void Leave() {
    if (terminalState.drawing) {
      WriteAll(screen_.Leave(rows_));
      terminalState.drawing = 0;
    }
    RestoreTerminal();
  }

  std::string name_;
  std::string farewell_;  // the line that tells why the host switched the PC off
  bool display_, keyboard_;
  std::unique_ptr<terminal::VirtualConsole> console_;
  terminal::AnsiScreen screen_;
  terminal::KeyDecoder decoder_;
  std::vector<std::pair<int, struct sigaction>> oldHandlers_;
  int rows_ = 25, cols_ = 80;
  bool redraw_ = true;
  Clock::time_point lastCheck_, lastActivity_, lastByte_;
  std::optional<Clock::time_point> noKeyboardSince_;
};

}  // namespace

std::unique_ptr<Host> MakeTerminalHost(const std::string& programName, std::string&) {
  const char* term = std::getenv("TERM");
  const bool display = ::isatty(STDOUT_FILENO) && term && *term && std::strcmp(term, "dumb") != 0;
  bool keyboard = display && ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &terminalState.saved) == 0;
  return std::make_unique<TerminalHost>(programName, display, keyboard,
                                        terminal::VirtualConsole::Open());
}

}  // namespace machine
