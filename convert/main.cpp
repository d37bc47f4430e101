// glyphra-convert: converts bitmap fonts between the kit's types and those of
// the Linux console, X11 and PNG pictures.
#include <cstdio>
#include <string>
#include <vector>

#include "convert/options.h"

namespace {

constexpr int kSuccess = 0, kFailure = 1, kUsage = 2;

void Say(const std::string& line) { std::fprintf(stderr, "glyphra-convert: %s\n", line.c_str()); }

}  // namespace

int main(int argc, char** argv) {
  const convert::CommandLine line = convert::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case convert::CommandLine::Action::Help:
      std::fputs(convert::HelpText().c_str(), stdout);
      return kSuccess;
    case convert::CommandLine::Action::Version:
      std::printf("glyphra-convert %s\n", GLYPHRA_VERSION);
      return kSuccess;
    case convert::CommandLine::Action::Usage:
      Say(line.error);
      Say("Aufruf: glyphra-convert [OPTIONEN] QUELLE ZIEL (mehr mit --help)");
      return kUsage;
    case convert::CommandLine::Action::Convert:
      break;
  }
  try {
    for (const std::string& notice : convert::ConvertFile(line.source, line.target, line.options)) Say(notice);
  } catch (const convert::ConvertError& error) {
    Say(error.what());
    return kFailure;
  } catch (const std::exception& error) {
    Say(std::string("Unerwarteter Fehler: ") + error.what());
    return kFailure;
  }
  return kSuccess;
}
