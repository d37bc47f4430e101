// glyphra-convert: converts bitmap fonts between the kit's types and those of
// the Linux console, X11 and PNG pictures.
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "base/files/atomic_write.h"
#include "base/files/error_text.h"
#include "convert/options.h"
#include "convert/run_command.h"

namespace {

constexpr int kSuccess = convert::kExitSuccess, kFailure = convert::kExitFailure, kUsage = convert::kExitUsage;

void Say(const std::string& line) { std::fprintf(stderr, "glyphra-convert: %s\n", line.c_str()); }

// A run succeeds only when everything it printed was written (a full disk, a
// closed pipe: exit 1, and a line when standard error still takes one).
int Printed(int result) {
  errno = 0;
  const bool outFailed = std::fflush(stdout) != 0 || std::ferror(stdout);
  const int error = errno;
  if (outFailed) {
    Say("Die Ausgabe ließ sich nicht schreiben" + (error != 0 ? ": " + files::ErrorText(error) : "") + ".");
  }
  const bool errFailed = std::fflush(stderr) != 0 || std::ferror(stderr);
  return (outFailed || errFailed) && result == kSuccess ? kFailure : result;
}

}  // namespace

int main(int argc, char** argv) {
  files::LetWritesPastTheSizeLimitFail();
  const convert::CommandLine line = convert::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case convert::CommandLine::Action::Help:
      std::fputs(convert::HelpText().c_str(), stdout);
      return Printed(kSuccess);
    case convert::CommandLine::Action::Version:
      std::printf("glyphra-convert %s\n", GLYPHRA_VERSION);
      return Printed(kSuccess);
    case convert::CommandLine::Action::Usage:
      Say(line.error);
      Say("Aufruf: glyphra-convert [OPTIONEN] QUELLE ZIEL (mehr mit --help)");
      return Printed(kUsage);
    case convert::CommandLine::Action::Convert:
    case convert::CommandLine::Action::Info:
      break;
  }
  const int status = convert::RunConversion(line, Say, [](const std::string& fact) { std::printf("%s\n", fact.c_str()); });
  return status == kSuccess ? Printed(status) : status;
}
