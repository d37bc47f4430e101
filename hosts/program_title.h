#pragma once
// The name a desktop shows for a program's window (title bar, task list).
#include <string>

namespace machine {

// "Glyphra-Editor" for the editor, "Glyphra: NAME" for every other program.
std::string ProgramTitle(const std::string& programName);

}  // namespace machine
