// Termination signals noted by their handlers and acted on at the next poll.
#include "machine/termination.h"

#include <csignal>
#include <string>

#include "machine/host.h"

namespace machine {
namespace {

volatile std::sig_atomic_t noted = 0;
constexpr int kSignalExitBase = 128;

void OnTerminationSignal(int sig) {
  if (NoteTerminationSignal(sig)) {
    // Still not acted on: the program does not poll. End now, by the signal.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  }
}

}  // namespace

bool NoteTerminationSignal(int sig) {
  const bool before = noted != 0;
  noted = sig;
  return before;
}

int TerminationSignal() { return noted; }

void ResetTermination() { noted = 0; }

void InstallTerminationHandlers() {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
  }
}

void EndIfTerminationSignalled() {
  const int sig = noted;
  if (sig != 0) throw PowerOff(kSignalExitBase + sig, "Signal " + std::to_string(sig));
}

}  // namespace machine
