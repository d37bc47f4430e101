/*
 * Hands RunDemoViewer to BootProgram uncalled; BootProgram's result is the exit status.
 */
#include "demos/viewer/demo_viewer.h"
#include "hosts/boot.h"
int main(int argc, char** argv) { return machine::BootProgram("demo-viewer", argc, argv, RunDemoViewer); }
