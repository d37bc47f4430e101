/*
 * Connects a test to the machine: the machine calls the overrides, and the test sets the public
 * fields before and reads the counters after. With the key queue empty, a keyboard poll throws
 * PowerOff, which ends a program that would otherwise wait forever.
 */
#pragma once
// A host for machine tests: counts what the PC tells it and feeds queued keys
// one per keyboard poll.
#include <deque>
#include <string>

#include "machine/host.h"
#include "machine/input.h"

class TestHost : public machine::Host {
 public:
  void Poll(machine::PollReason reason) override {
    if (reason == machine::PollReason::KeyboardPoll) {
      ++keyboardPolls;
      if (!keys.empty()) {
        machine::PushKey(keys.front());
        keys.pop_front();
      } else if (powerOffWhenIdle) {
        throw machine::PowerOff(3, "no more keys");
      }
    } else {
      // Every other poll reason counts as a mouse read.
      ++mouseReads;
    }
  }
  void Wait(uint32_t microseconds) override { waited += microseconds; }
  double SecondsSinceMidnight() override { return clock; }
  void ModeChanged() override { ++modeChanges; }
  void CharSetLoaded() override { ++charSetLoads; }
  void ProgramEnded() override { ++programEnds; }

  std::deque<std::string> keys;
  // Switch this off to poll an empty keyboard without an exception.
  bool powerOffWhenIdle = true;
  int keyboardPolls = 0, mouseReads = 0, modeChanges = 0, charSetLoads = 0, programEnds = 0;
  unsigned long waited = 0;
  double clock = 43200.25;
};
