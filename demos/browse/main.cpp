/*
 * Starts RunDemoBrowse through BootProgram and returns what that returns.
 */
#include "demos/browse/demo_browse.h"
#include "hosts/boot.h"
int main(int argc, char** argv) { return machine::BootProgram("demo-browse", argc, argv, RunDemoBrowse); }
