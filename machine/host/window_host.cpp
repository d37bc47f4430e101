// Placeholder until the SDL2 window host lands.
#include "machine/host/hosts.h"

namespace machine {
std::unique_ptr<Host> MakeWindowHost(const std::string&, std::string& error) {
  error = "Der Fenster-Host ist noch nicht gebaut; GLYPHRA_HOST=headless oder terminal waehlen.";
  return nullptr;
}
}  // namespace machine
