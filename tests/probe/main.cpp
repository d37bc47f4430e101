/*
 * Hands RunProbe and the command line to BootProgram, whose result becomes the exit status.
 */
#include "hosts/boot.h"
#include "tests/probe/probe.h"

int main(int argc, char** argv) { return machine::BootProgram("glyphra-probe", argc, argv, RunProbe); }
