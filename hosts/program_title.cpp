/*
 * Builds a program's window title and class from its name; only the title treats "editor"
 * specially.
 */
#include "hosts/program_title.h"

namespace machine {

std::string ProgramTitle(const std::string& programName) {
  if (programName == "editor") return "Glyphra-Editor";
  return "Glyphra: " + programName;
}

std::string ProgramClass(const std::string& programName) { return "glyphra-" + programName; }

}  // namespace machine
