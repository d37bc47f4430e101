/*
 * Starts RunTextfont through BootProgram with the terminal as host kind.
 */
#include "hosts/boot.h"
#include "textmode/textfont.h"
int main(int argc, char** argv) { return machine::BootProgram("textfont", argc, argv, RunTextfont, machine::HostKind::Terminal); }
