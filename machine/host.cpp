// The host the PC is attached to, which its parts (video, input, DOS files,
// the PC's run) reach it through.
#include "machine/host.h"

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

}  // namespace machine
