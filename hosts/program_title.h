#pragma once
// The name a desktop shows for a program's window (title bar, task list).
#include <string>

namespace machine {

// "Glyphra-Editor" for the editor, "Glyphra: NAME" for every other program.
std::string ProgramTitle(const std::string& programName);

// "glyphra-NAME": the command that starts the program, which its desktop
// entry names, and so the window's class (WM_CLASS, Wayland's app ID), by
// which docks and task bars find the entry's icon and name.
std::string ProgramClass(const std::string& programName);

}  // namespace machine
