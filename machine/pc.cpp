// The PC as a whole: its reset, and running a program.
#include "machine/pc.h"

#include "machine/dosfs.h"
#include "machine/input.h"
#include "machine/internal.h"
#include "machine/termination.h"
#include "machine/video.h"

namespace machine {

void ResetPc(const PcConfig& config) {
  internal::ResetInput(config.mouseInstalled);
  internal::ResetCloseRequest();
  ResetTermination();
  internal::ResetDirectorySearch();
  SetCommandLine(config.commandLine);
  SetCurrentDirectory(config.currentDirectory);
  SetVideoMode(kMode80x25Text);
  internal::ResetConsole();
}

int RunProgram(Host& host, const PcConfig& config, const std::function<int()>& program) {
  ResetPc(config);
  AttachHost(&host);
  // The host lives only as long as this call: detach it however the program ends.
  struct Detach {
    ~Detach() { AttachHost(nullptr); }
  } detach;
  int result;
  try {
    result = program();
  } catch (const PowerOff& off) {
    result = off.exitCode;
  }
  host.ProgramEnded();
  return result;
}

}  // namespace machine
