// CPU taken by a program that waits for input in the window host: for 5 s
// it polls the keyboard alone (as KeyWait does), then for 5 s the keyboard
// and the mouse in turn (as WaitInput does), with a mode 13h picture and the
// pointer shown, from the moment the picture is on the screen. Prints the
// process's CPU time (all threads) per phase as a share of one core. Needs
// a display (bench/window_host/run.sh starts Xvfb).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "hosts/hosts.h"
#include "machine/input.h"
#include "machine/pc.h"
#include "machine/video.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPhase = std::chrono::seconds(5);

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Phase {
  const char* name;
  bool mouse;
};

int WaitingProgram() {
  machine::SetVideoMode(0x13);
  uint8_t* screen = machine::SegmentA000();
  for (int y = 0; y < 200; ++y) std::memset(screen + 320 * y, y, 320);
  machine::MouseReset();
  machine::MouseShowPointer();
  // The first picture (with the renderer's one-time set-up) is shown before
  // the measurement starts.
  machine::WaitMicroseconds(100000);
  for (const Phase& phase : {Phase{"key polls (KeyWait)", false}, Phase{"key + mouse polls (WaitInput)", true}}) {
    const auto start = Clock::now();
    const double cpuStart = CpuSeconds();
    long polls = 0;
    while (Clock::now() - start < kPhase) {
      if (!machine::KeyPoll().empty()) return 1;
      if (phase.mouse) {
        int buttons, x, y;
        machine::MouseGetStatus(buttons, x, y);
      }
      ++polls;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = CpuSeconds() - cpuStart;
    std::printf("%-32s %6.2f s wall  %7.4f s CPU  = %5.2f %% of one core  (%ld polls, %.0f per s)\n",
                phase.name, wall, cpu, 100.0 * cpu / wall, polls, polls / wall);
  }
  return 0;
}

}  // namespace

int main() {
  std::string error;
  std::unique_ptr<machine::Host> host = machine::MakeWindowHost("window_idle_cpu", error);
  if (!host) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  int result = machine::RunProgram(*host, machine::PcConfig{}, WaitingProgram);
  if (result != 0) std::fprintf(stderr, "a key ended the measurement early\n");
  return result;
}
