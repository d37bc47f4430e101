#pragma once
// How the real-time hosts pace a program that polls: a changed picture is
// presented at most every kPresentInterval, and a poll with no input and no
// new picture for a while sleeps, so that a program waiting for a key costs
// almost no CPU. Only a program that watches the clock while it polls could
// notice the sleeps.
#include <chrono>

namespace machine::pacing {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

inline constexpr std::chrono::milliseconds kPresentInterval = 16ms;

// How long a poll sleeps after `quiet` without input or a new picture: not
// at all for the first 16 ms, then slices of 2 ms, of 16 ms once nothing has
// happened for 100 ms (every wake-up costs a handful of system calls).
inline std::chrono::milliseconds IdleSleep(Clock::duration quiet) {
  if (quiet < 16ms) return 0ms;
  return quiet < 100ms ? 2ms : 16ms;
}

}  // namespace machine::pacing
