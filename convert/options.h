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
                      Info,
                      Usage } action = Action::Usage;
  ConvertOptions options;
  std::string source, target;  // "-": standard input, standard output
  bool info = false;           // --info: the source described, no target
  std::string error;           // why the line is not understood (Action::Usage)
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text of --help.
std::string HelpText();
// The types and what each holds (glyphs, sizes, widths, characters), as in --help.
std::string TypeTable();

}  // namespace convert
