#pragma once
// The command line of glyphra-convert.
#include <string>
#include <vector>

#include "convert/convert.h"

namespace convert {

struct CommandLine {
  enum class Action { Convert,
                      Help,
                      Version,
                      Usage } action = Action::Usage;
  ConvertOptions options;
  std::string source, target;  // "-": standard input, standard output
  std::string error;           // why the line is not understood (Action::Usage)
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text of --help.
std::string HelpText();

}  // namespace convert
