/*
 * Runs RunDemoViewer through BootProgram, whose result becomes the exit code.
 */
#include "demos/viewer/demo_viewer.h"
#include "machine/host/boot.h"
int main(int argc, char** argv) { return machine::BootProgram("demo-viewer", argc, argv, RunDemoViewer); }
