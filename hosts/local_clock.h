#pragma once
// The host's time of day, for the hosts that run in real time.
namespace machine {

// Seconds since local midnight, with the fraction of the current second.
double LocalSecondsSinceMidnight();

}  // namespace machine
