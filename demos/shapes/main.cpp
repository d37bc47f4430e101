/*
 * Lets BootProgram run the shapes demo and returns its result.
 */
#include "demos/shapes/demo_shapes.h"
#include "hosts/boot.h"

int main(int argc, char** argv) {
  return machine::BootProgram("demo-shapes", argc, argv, RunDemoShapes);
}
