#pragma once
// Runs a program function on the PC with a headless host and a script, in
// process, for tests. Snapshot commands of the script write their files
// relative to `dir` unless they name an absolute path; `dir` is also the
// PC's current directory. A script line that cannot be read gives exit
// code 2 (the program does not run), a switch-off exit code 3; the host's
// lines (the reason) are in stderrText.
#include <filesystem>
#include <string>

struct HeadlessRun {
  int exitCode = 0;
  std::string stderrText;  // what the host reported (script errors, switch-off reason)
};

struct HeadlessOptions {
  std::string commandLine;  // UTF-8, as typed on the host; the PC gets it in CP437
  bool mouse = true;
};

HeadlessRun RunHeadless(int (*program)(), const std::string& script,
                        const std::filesystem::path& dir, const HeadlessOptions& options = {});

// A fresh empty directory under the test temp dir, removed at process end.
std::filesystem::path MakeTempDir(const std::string& name);
// Whole file as bytes ("" when missing).
std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
