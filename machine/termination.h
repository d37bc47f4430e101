#pragma once
// Ending the program on a signal from outside (SIGTERM when the desktop logs
// out, SIGHUP when the terminal closes, SIGINT for Ctrl+C): the handler only
// notes the signal; the program ends at its next poll with 128 + the
// signal's number, through the same switch-off as every other end, so what
// it does on the way out (the editor writes its recovery copy, the hosts
// put the terminal and the console font back) runs outside the handler.
namespace machine {

// Installs the handlers for SIGTERM, SIGHUP and SIGINT. A second signal
// while the first is still waiting ends the process at once, by the signal.
void InstallTerminationHandlers();
// Async-signal-safe: notes `sig`; true when one was noted before.
bool NoteTerminationSignal(int sig);
// The signal noted, 0 when none.
int TerminationSignal();
// At a poll: switches the PC off with 128 + the signal noted, if any.
void EndIfTerminationSignalled();
// Forgets a noted signal (a new run of a program).
void ResetTermination();

}  // namespace machine
