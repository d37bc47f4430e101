#pragma once
// The whole PC: its reset, and running a program on it with a host.
#include <filesystem>
#include <functional>
#include <string>

#include "machine/host.h"

namespace machine {

struct PcConfig {
  bool mouseInstalled = true;
  std::string commandLine;
  std::filesystem::path currentDirectory;  // empty: the process's current directory
};

// The start state a DOS prompt leaves: mode 03h, screen clear, cursor top
// left, empty keyboard buffer, mouse reset state.
void ResetPc(const PcConfig& config);

// Resets the PC, attaches `host`, runs `program`, tells the host the program
// ended. Returns the program's result, or the exit code of a PowerOff.
int RunProgram(Host& host, const PcConfig& config, const std::function<int()>& program);

}  // namespace machine
