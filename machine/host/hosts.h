#pragma once
// The three hosts. A factory returns nullptr and sets `error` to one clear
// line when its host cannot start here (no display, no terminal, no script).
#include <memory>
#include <string>

#include "machine/host.h"

namespace machine {

std::unique_ptr<Host> MakeWindowHost(const std::string& programName, std::string& error);
std::unique_ptr<Host> MakeTerminalHost(const std::string& programName, std::string& error);
// Reads the script named by GLYPHRA_SCRIPT (or none: no input at all).
std::unique_ptr<Host> MakeHeadlessHost(const std::string& scriptPath, std::string& error);

}  // namespace machine
