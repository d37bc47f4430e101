// Placeholder until the terminal host lands.
#include "machine/host/hosts.h"

namespace machine {
std::unique_ptr<Host> MakeTerminalHost(const std::string&, std::string& error) {
  error = "Der Terminal-Host ist noch nicht gebaut; GLYPHRA_HOST=headless waehlen.";
  return nullptr;
}
}  // namespace machine
