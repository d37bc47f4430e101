/*
 * Runs RunDemoTextmode through BootProgram, whose result becomes the exit code.
 */
#include "demos/textmode/demo_textmode.h"
#include "machine/host/boot.h"
int main(int argc, char** argv) { return machine::BootProgram("demo-textmode", argc, argv, RunDemoTextmode); }
