// The converter for the page: one run of glyphra-convert's command line on
// files of the module's file system, with the tool's own notices and error
// texts kept for the page to show. The page writes the source into a folder
// of its own, calls glyphra_web_convert and reads the target from there.
#include <emscripten.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "convert/options.h"
#include "convert/run_command.h"

namespace {

std::string messages;  // the last run's lines, each ending in '\n'

void Say(const std::string& line) { messages += line + "\n"; }

constexpr int kSuccess = convert::kExitSuccess, kFailure = convert::kExitFailure, kUsage = convert::kExitUsage;

int Convert(const std::vector<std::string>& args) {
  const convert::CommandLine line = convert::ParseCommandLine(args);
  switch (line.action) {
    case convert::CommandLine::Action::Help:
      messages = convert::HelpText();
      return kSuccess;
    case convert::CommandLine::Action::Version:
      return kSuccess;
    case convert::CommandLine::Action::Usage:
      Say(line.error);
      return kUsage;
    case convert::CommandLine::Action::Convert:
    case convert::CommandLine::Action::Info:
      break;
  }
  return convert::RunConversion(line, Say, Say);
}

// What a file name tells of its type, for the page's offers.
enum FontType { kUnknown = -1,
                kKitFont = 0,
                kBitmapFont = 1,
                kSizedFont = 2 };

}  // namespace

extern "C" {

// glyphra-convert ARGS... run in `folder`, so the names the notices quote
// are the bare ones the page passed; the program's own working folder is
// given back afterwards. Returns the tool's exit code (0, 1, 2).
EMSCRIPTEN_KEEPALIVE int glyphra_web_convert(const char* folder, int argc, const char** argv) {
  messages.clear();
  char previous[PATH_MAX];
  if (getcwd(previous, sizeof previous) == nullptr || chdir(folder) != 0) {
    Say("Der Ordner der Umwandlung fehlt.");
    return kFailure;
  }
  const int result = Convert(std::vector<std::string>(argv, argv + argc));
  if (chdir(previous) != 0) Say("Der Arbeitsordner des Programms ist verschwunden.");
  return result;
}

// The lines of the last glyphra_web_convert (for --help its text, for
// --info what the font holds).
EMSCRIPTEN_KEEPALIVE const char* glyphra_web_convert_messages() { return messages.c_str(); }

// The type a file name tells: -1 none the converter reads, 0 a kit font, 1
// another bitmap font, 2 a font read at a pixel size (outlines, strikes).
EMSCRIPTEN_KEEPALIVE int glyphra_web_font_type(const char* name) {
  const std::optional<convert::Format> format = convert::FormatOf(name);
  if (!format) return kUnknown;
  if (*format == convert::Format::Fnt || *format == convert::Format::Gl1 || *format == convert::Format::Gl2) return kKitFont;
  return convert::TakesSize(*format) ? kSizedFont : kBitmapFont;
}

// Whether the converter writes the type a file name tells.
EMSCRIPTEN_KEEPALIVE int glyphra_web_writes(const char* name) {
  const std::optional<convert::Format> format = convert::FormatOf(name);
  return format && convert::CanWrite(*format) ? 1 : 0;
}

}  // extern "C"
