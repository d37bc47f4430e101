#pragma once
// The interface through which the emulated PC reaches whatever shows it to a
// person (a window, a terminal) or to a test (the headless host). The PC calls
// the host; the host reads and feeds the PC's state (machine/pc.h) in return.
#include <cstdint>
#include <string>
#include <utility>

namespace machine {

enum class PollReason {
  KeyboardPoll,  // a program asks for a waiting key (also inside key waits)
  MouseStatus,   // mouse driver function 03h; the status is read right after
};

class Host {
 public:
  Host() = default;
  // A host owns a screen, a terminal or a script: never copied.
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  virtual ~Host() = default;

  // Called before every keyboard poll and every mouse status read. The host
  // feeds keys (PushKey) and pointer state (SetMouseState) here, presents the
  // picture when due, and advances or reads its clock.
  virtual void Poll(PollReason reason) = 0;

  // BIOS wait service: return after about `microseconds`.
  virtual void Wait(uint32_t microseconds) = 0;

  // Seconds since midnight (the PC rounds it to float).
  virtual double SecondsSinceMidnight() = 0;

  // Notifications; the defaults do nothing.
  virtual void ModeChanged() {}    // after every video mode set
  virtual void CharSetLoaded() {}  // after BIOS 11h/10h replaced the glyphs
  virtual void ProgramEnded() {}   // the program returned (or the PC was switched off)
  virtual void FilesChanged() {}   // a file was written, created or deleted
};

// The host the PC's parts call (machine/host.cpp). Boot and the tests
// attach one for a program's run (RunProgram of machine/pc.h does it).
void AttachHost(Host* host);  // nullptr: a null host (no input, a fixed clock)
Host& CurrentHost();

// Thrown by a host to switch the PC off (closed window, exhausted script,
// Ctrl+C). RunProgram catches it and returns exitCode. Deliberately no
// std::exception, so that no handler for errors can swallow it.
struct PowerOff {
  PowerOff(int code, std::string reason) : exitCode(code), why(std::move(reason)) {}
  int exitCode;
  std::string why;
};

}  // namespace machine
