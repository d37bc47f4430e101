#pragma once
// The headless host: no screen, input from a script, a virtual clock, and
// snapshot commands that save what the screen shows.
//
// Steps apply one at a time, in order, each at the program's next poll once
// the one before it is consumed: a key once the program has read it (the
// buffer is empty again), a move, press or release once a mouse status read
// has returned it, a wait once its virtual time has passed. A move, press or
// release also counts as consumed when the program polls the keyboard after
// it applied, without a mouse status read (it does not watch the mouse): a
// change of the buttons waits in the mouse driver, which drops it when the
// program changes its screen before it reads the mouse. A step after a key never
// applies at the mouse status read that follows the key read (the same pass
// of the program's loop); it waits for the poll after that. Snapshots are
// taken at once when their turn comes; those still left when the program
// ends are taken then. The clock starts at 36000 s and advances 1 ms at every
// poll and by the length of every wait. The script used up while the program
// keeps polling for 2 s, or a step not consumed for 10 s, switches the PC off
// with exit code 3.
//
// `move X Y` is in the current mode's pixels: mode 13h gives the driver
// x = 2 X, y = Y; mode 12h X, Y; the text modes take X, Y as the driver's
// virtual coordinates themselves (0..639 x 0..8 rows - 1, 8 per cell in 80
// columns, 16 in 40). Values beyond the screen are clamped to its edge.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "machine/host.h"
#include "hosts/headless/script.h"

namespace machine {

struct HeadlessSettings {
  // Relative snapshot names are taken relative to this directory (empty:
  // the process's current directory).
  std::filesystem::path snapshotDir;
  // Receives each line the host reports (switch-off reason, snapshot
  // problems); empty: the lines go to standard error.
  std::function<void(const std::string&)> report;
  // When set, the text screen is left here when the program ends, as a DOS
  // prompt would show it.
  std::FILE* screenOut = nullptr;
};

class HeadlessHost : public Host {
 public:
  static constexpr int64_t kStartMicroseconds = 36000LL * 1000000;
  static constexpr int64_t kPollMicroseconds = 1000;
  static constexpr int64_t kUsedUpMicroseconds = 2LL * 1000000;
  static constexpr int64_t kStuckMicroseconds = 10LL * 1000000;
  static constexpr int kSwitchOffExitCode = 3;
  // A closed window ends a program that does not hear of it, as the window host does.
  static constexpr int kWindowClosedExitCode = 0;

  HeadlessHost(std::vector<script::Step> steps, HeadlessSettings settings);

  void Poll(PollReason reason) override;
  void Wait(uint32_t microseconds) override;
  double SecondsSinceMidnight() override;
  void ProgramEnded() override;

  // A snapshot could not be written (reported already); the run counts as failed.
  bool SnapshotFailed() const { return snapshotFailed_; }

 private:
  static bool IsMouseStep(const script::Step& step);
  static bool IsKeyStep(const script::Step& step);
  bool Consumed(const script::Step& step) const;
  static bool MouseStepLetGo(const script::Step& step, PollReason reason);
  void Apply(const script::Step& step, PollReason reason);
  void TakeSnapshot(const script::Step& step);
  void Report(const std::string& line);
  [[noreturn]] void SwitchOff(const std::string& why);

  std::vector<script::Step> steps_;
  HeadlessSettings settings_;
  int64_t clock_ = kStartMicroseconds;
  size_t current_ = 0;        // the step applied and not yet consumed, or the next one
  size_t typed_ = 0;          // the key of a Type step that is applied or next
  bool applied_ = false;      // steps_[current_] is applied
  bool returned_ = false;     // the applied mouse step has been returned by a status read
  int64_t waitingSince_ = 0;  // when the applied step could first have been consumed
  int64_t waitUntil_ = 0;     // the end of an applied wait step
  bool usedUp_ = false;
  int64_t usedUpAt_ = 0;
  int x_ = 0, y_ = 0, buttons_ = 0;  // the pointer in driver coordinates
  bool snapshotFailed_ = false;
};

// A headless host for the script `text`. nullptr, with `error` set to
// "line N: ...", when a line cannot be read.
std::unique_ptr<HeadlessHost> MakeHeadlessHostFromText(std::string_view text, HeadlessSettings settings,
                                                       std::string& error);

// The same for the script file `scriptPath` ("" = a script without commands).
// nullptr, with `error` set, when the file cannot be read or a line not.
std::unique_ptr<HeadlessHost> MakeHeadlessHostFromFile(const std::string& scriptPath, HeadlessSettings settings,
                                                       std::string& error);

}  // namespace machine
