/*
 * Passes RunDemoWidths to BootProgram as a callback and exits with BootProgram's result.
 */
#include "demos/widths/demo_widths.h"
#include "hosts/boot.h"

int main(int argc, char** argv) {
  return machine::BootProgram("demo-widths", argc, argv, RunDemoWidths);
}
