#pragma once
// What every program's main() calls: picks the host from GLYPHRA_HOST
// (window, terminal, headless; the browser build has only web),
// GLYPHRA_SCRIPT for the headless host's input script, GLYPHRA_NOMOUSE=1 for
// a PC without a mouse driver; joins argv into the command line; runs the
// program; returns its exit code.
namespace machine {

enum class HostKind { Window,
                      Terminal,
                      Headless,
                      Web };

int BootProgram(const char* programName, int argc, char** argv, int (*program)(),
                HostKind defaultHost = HostKind::Window);

}  // namespace machine
