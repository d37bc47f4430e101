// The PC as a whole: its reset, the attached host, and running a program.
#include "machine/pc.h"

#include "machine/dosfs.h"
#include "machine/input.h"
#include "machine/internal.h"
#include "machine/termination.h"
#include "machine/video.h"

namespace machine {
namespace {

// Stands in when no host is attached: no input, no waiting, 10:00 o'clock.
class NullHost : public Host {
 public:
  void Poll(PollReason) override {}
  void Wait(uint32_t) override {}
  double SecondsSinceMidnight() override { return 36000.0; }
};

NullHost nullHost;
Host* attached = nullptr;

}  // namespace

void AttachHost(Host* host) { attached = host; }

Host& CurrentHost() { return attached != nullptr ? *attached : nullHost; }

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
