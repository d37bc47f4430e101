#pragma once
// One run of glyphra-convert's conversion or --info, shared by the tool and
// the browser page, which differ only in where the lines go.
#include <functional>
#include <string>

#include "convert/options.h"

namespace convert {

// The tool's exit codes.
constexpr int kExitSuccess = 0, kExitFailure = 1, kExitUsage = 2;

using LineSink = std::function<void(const std::string&)>;

// Converts, or describes the source (Action::Info), as `line` asks: notices
// and errors go to `say`, the facts of --info to `print`. Returns the exit code.
int RunConversion(const CommandLine& line, const LineSink& say, const LineSink& print);

}  // namespace convert
