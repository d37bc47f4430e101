/*
 * Boots the text mode demo; BootProgram's result is the exit code.
 */
#include "demos/textmode/demo_textmode.h"
#include "hosts/boot.h"
int main(int argc, char** argv) { return machine::BootProgram("demo-textmode", argc, argv, RunDemoTextmode); }
