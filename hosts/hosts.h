#pragma once
// The window and terminal hosts (the headless host's factories are in
// headless/headless_host.h). A factory returns nullptr and sets `error` to one clear
// line when its host cannot start here (no display, no terminal, no script).
#include <memory>
#include <string>

#include "machine/host.h"

namespace machine {

// Closing the window ends the program with exit code 0.
std::unique_ptr<Host> MakeWindowHost(const std::string& programName, std::string& error);
// Without a terminal on standard output it shows the text screen only at
// the end, as plain lines. It ends a program with 2 when it sets a graphics
// mode, 3 when it waits for a key that cannot come, 130 at Ctrl+C (each
// with one line on standard error).
std::unique_ptr<Host> MakeTerminalHost(const std::string& programName, std::string& error);

}  // namespace machine
