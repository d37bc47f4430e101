/*
 * Runs one command and turns its outcome into an exit code: facts or notices go line by line to
 * the caller's sinks, while a ConvertError or standard exception becomes one message and
 * kExitFailure.
 */
#include "convert/run_command.h"

#include <exception>
#include <new>

#include "convert/convert.h"
#include "convert/font_info.h"

namespace convert {

int RunConversion(const CommandLine& line, const LineSink& say, const LineSink& print) {
  try {
    if (line.action == CommandLine::Action::Info) {
      for (const std::string& fact : DescribeFont(line.source, line.options)) print(fact);
      return kExitSuccess;
    }
    for (const std::string& notice : ConvertFile(line.source, line.target, line.options)) say(notice);
  } catch (const ConvertError& error) {
    say(error.what());
    return kExitFailure;
  } catch (const std::bad_alloc&) {
    // std::bad_alloc is a std::exception, so its handler has to stand before the general one.
    say("Der Speicher reicht nicht für diese Umwandlung.");
    return kExitFailure;
  } catch (const std::exception& error) {
    say(std::string("Unerwarteter Fehler: ") + error.what());
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace convert
