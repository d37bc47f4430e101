#pragma once
// Closing the window the PC is shown in. For most programs the host ends the
// program at once. A program that has asked to hear of it (the editor, while
// an editing screen holds unsaved work) gets it as a request instead, which it
// takes at its next poll and answers as it sees fit.
namespace machine {

// Program side. Turning hearing off with a request still waiting ends the
// program at once, as the request would have done.
void HearCloseRequests(bool hear);
bool CloseRequested();    // a request is waiting
void TakeCloseRequest();  // the program has seen it
// Ends the running program with `exitCode`, from wherever it is called.
[[noreturn]] void EndProgram(int exitCode);

// Host side: whether the program hears requests, and one request.
bool HearsCloseRequests();
void RequestClose();

}  // namespace machine
