/*
 * Runs the chooser demo under BootProgram, passing its result on.
 */
#include "demos/chooser/demo_chooser.h"
#include "hosts/boot.h"
int main(int argc, char** argv) { return machine::BootProgram("demo-chooser", argc, argv, RunDemoChooser); }
