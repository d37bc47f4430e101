/*
 * Passes RunEditor to the boot code, whose result is the exit code.
 */
#include "editor/editor.h"
#include "hosts/boot.h"
int main(int argc, char** argv) { return machine::BootProgram("editor", argc, argv, RunEditor); }
