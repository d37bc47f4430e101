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
// at all for the first `busySpell`, then slices of 2 ms, of 16 ms once
// nothing has happened for 100 ms (every wake-up costs a handful of system
// calls). A host that looks for a new picture only at its presents keeps the
// 16 ms between them as the busy spell, so that a program drawing between
// polls is never slowed; one that looks before every sleep needs none.
inline std::chrono::milliseconds IdleSleep(Clock::duration quiet, Clock::duration busySpell = 16ms) {
  if (quiet < busySpell) return 0ms;
  return quiet < 100ms ? 2ms : 16ms;
}

}  // namespace machine::pacing
