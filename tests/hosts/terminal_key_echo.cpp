// A program for the terminal host's end-to-end test: prints every key it
// reads as "Taste N" (or "Taste 0 N" for an extended key), one line each,
// until Esc; then "Ende".
#include <string>

#include "machine/console.h"
#include "hosts/boot.h"
#include "machine/input.h"

namespace {

int RunKeyEcho() {
  machine::PrintLine("Tasten, Esc beendet:");
  for (;;) {
    std::string key = machine::KeyWait();
    if (key == "\x1b") break;
    std::string line = "Taste";
    for (char c : key) line += " " + std::to_string(static_cast<unsigned char>(c));
    machine::PrintLine(line);
  }
  machine::PrintLine("Ende");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return machine::BootProgram("terminal-key-echo", argc, argv, RunKeyEcho, machine::HostKind::Terminal);
}
