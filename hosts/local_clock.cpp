/*
 * Gives the local time of day in seconds, adding the system clock's fraction to the whole seconds
 * of the broken-down time.
 */
#include "hosts/local_clock.h"

#include <chrono>
#include <ctime>

namespace machine {

double LocalSecondsSinceMidnight() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  double fraction = std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(t)).count();
  // A to_time_t that rounds up makes the difference negative.
  if (fraction < 0 || fraction >= 1) fraction = 0;
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

}  // namespace machine
