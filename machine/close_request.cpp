// The close request: one flag that the host raises and the program takes.
#include "machine/close_request.h"

#include "machine/host.h"
#include "machine/internal.h"

namespace machine {
namespace {
bool hearing = false;
bool requested = false;
}  // namespace

namespace internal {
void ResetCloseRequest() { hearing = requested = false; }
}  // namespace internal

void HearCloseRequests(bool hear) {
  hearing = hear;
  if (!hear && requested) EndProgram(0);
}

bool CloseRequested() { return requested; }

void TakeCloseRequest() { requested = false; }

void EndProgram(int exitCode) { throw PowerOff(exitCode, "Programm beendet"); }

bool HearsCloseRequests() { return hearing; }

void RequestClose() { requested = true; }

}  // namespace machine
