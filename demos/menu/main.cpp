/*
 * Gives RunDemoMenu to BootProgram, whose result ends the process.
 */
#include "demos/menu/demo_menu.h"
#include "hosts/boot.h"
int main(int argc, char** argv) { return machine::BootProgram("demo-menu", argc, argv, RunDemoMenu); }
