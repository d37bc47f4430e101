// Boots a program: the host from the environment, the PC's configuration
// from the environment and the command line, then the program itself.
#include "hosts/boot.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <system_error>

#include "base/cp437.h"
#include "base/files/atomic_write.h"
#include "base/files/error_text.h"
#include "base/outside_text.h"
#ifdef __EMSCRIPTEN__
#include "hosts/web/web_host.h"
#else
#include "hosts/headless/headless_host.h"
#include "hosts/hosts.h"
#endif
#include "machine/pc.h"
#include "machine/termination.h"

namespace machine {
namespace {

constexpr int kUsageExitCode = 2;         // a wrong setting or a script that cannot be read
constexpr int kNoHostExitCode = 1;        // the chosen host cannot start here
constexpr int kNoFolderExitCode = 1;      // started in a folder that was deleted
constexpr int kOutOfMemoryExitCode = 1;   // the program ran out of memory
constexpr int kOutputFailedExitCode = 1;  // what it printed could not be written

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

void Complain(const std::string& program, const std::string& line) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), line.c_str());
  std::fflush(stderr);
}

// A started host, or why it did not start.
struct StartedHost {
  std::unique_ptr<Host> host;
  std::string error;
  int failureExitCode = kNoHostExitCode;  // when host is null
  // The exit code of the run from the program's result.
  std::function<int(int)> finish = [](int result) { return result; };
};

// Every host a person can choose with GLYPHRA_HOST, in the order the
// messages name them.
struct HostChoice {
  HostKind kind;
  const char* name;
  StartedHost (*start)(const std::string& programName);
};

#ifdef __EMSCRIPTEN__

// The browser build has the page, and no other host.
StartedHost StartWeb(const std::string& programName) {
  StartedHost started;
  started.host = MakeWebHost(programName, started.error);
  return started;
}

constexpr HostChoice kHosts[] = {
    {HostKind::Web, "web", StartWeb},
};

#else

StartedHost StartWindow(const std::string& programName) {
  StartedHost started;
  started.host = MakeWindowHost(programName, started.error);
  return started;
}

StartedHost StartTerminal(const std::string& programName) {
  StartedHost started;
  started.host = MakeTerminalHost(programName, started.error);
  return started;
}

// An unreadable script is a wrong setting; a snapshot that could not be
// written fails a run that would have succeeded.
StartedHost StartHeadless(const std::string& programName) {
  StartedHost started;
  HeadlessSettings settings;
  settings.report = [programName](const std::string& line) { Complain(programName, line); };
  settings.screenOut = stdout;
  std::unique_ptr<HeadlessHost> made = MakeHeadlessHostFromFile(Env("GLYPHRA_SCRIPT"), settings, started.error);
  started.failureExitCode = kUsageExitCode;
  if (!made) return started;
  HeadlessHost* headless = made.get();
  started.finish = [headless](int result) {
    return headless->SnapshotFailed() && result == 0 ? kUsageExitCode : result;
  };
  started.host = std::move(made);
  return started;
}

constexpr HostChoice kHosts[] = {
    {HostKind::Window, "window", StartWindow},
    {HostKind::Terminal, "terminal", StartTerminal},
    {HostKind::Headless, "headless", StartHeadless},
};

#endif

const HostChoice& ChoiceOf(HostKind kind) {
  for (const HostChoice& choice : kHosts)
    if (choice.kind == kind) return choice;
  return kHosts[0];
}

// "GLYPHRA_HOST=a, GLYPHRA_HOST=b und GLYPHRA_HOST=c".
std::string AllHosts() {
  std::string text;
  const size_t count = std::size(kHosts);
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) text += i + 1 == count ? " und " : ", ";
    text += std::string("GLYPHRA_HOST=") + kHosts[i].name;
  }
  return text;
}

// The other hosts a person can choose, for the line about a host that cannot
// start: the last of the table first.
std::string Alternatives(HostKind chosen) {
  std::string text;
  for (auto it = std::rbegin(kHosts); it != std::rend(kHosts); ++it) {
    if (it->kind == chosen) continue;
    text += text.empty() ? "GLYPHRA_HOST=" : " oder GLYPHRA_HOST=";
    text += it->name;
  }
  return text;
}

}  // namespace

namespace {

int Boot(const std::string& name, int argc, char** argv, int (*program)(), HostKind defaultHost) {
  const HostChoice* choice = &ChoiceOf(defaultHost);
  if (const std::string hostSetting = Env("GLYPHRA_HOST"); !hostSetting.empty()) {
    choice = nullptr;
    for (const HostChoice& candidate : kHosts)
      if (hostSetting == candidate.name) choice = &candidate;
    if (choice == nullptr) {
      Complain(name, "GLYPHRA_HOST=" + outside::Shown(hostSetting) + " gibt es nicht; möglich sind " + AllHosts() + ".");
      return kUsageExitCode;
    }
  }

  PcConfig config;
  std::error_code noFolder;
  config.currentDirectory = std::filesystem::current_path(noFolder);
  if (noFolder) {
    Complain(name, "Das aktuelle Verzeichnis gibt es nicht mehr (gelöscht?); bitte in einem vorhandenen starten.");
    return kNoFolderExitCode;
  }
  const std::string noMouse = Env("GLYPHRA_NOMOUSE");
  config.mouseInstalled = noMouse.empty() || noMouse == "0";
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  config.commandLine = Cp437(commandLine);

  StartedHost started = choice->start(name);
  if (!started.host) {
    std::string error = started.error;
    if (started.failureExitCode == kNoHostExitCode) {
      if (error.empty()) error = std::string("der Host ") + choice->name + " kann hier nicht starten.";
      if (error.find("GLYPHRA_HOST") == std::string::npos)
        error += " Stattdessen: " + Alternatives(choice->kind) + ".";
    }
    Complain(name, error);
    return started.failureExitCode;
  }

  const int result = started.finish(RunProgram(*started.host, config, program));
  // What the program printed must have arrived (a full disk, a closed pipe).
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    const int error = errno;
    Complain(name, "Die Ausgabe ließ sich nicht schreiben" + (error != 0 ? ": " + files::ErrorText(error) : "") + ".");
    return result == 0 ? kOutputFailedExitCode : result;
  }
  return result;
}

}  // namespace

int BootProgram(const char* programName, int argc, char** argv, int (*program)(), HostKind defaultHost) {
  const std::string name = programName != nullptr ? programName : "glyphra";
  files::LetWritesPastTheSizeLimitFail();
#ifndef __EMSCRIPTEN__
  InstallTerminationHandlers();
#endif
  // Running out of memory anywhere (a huge script, a huge file) is the
  // program's clear end, never an abort.
  try {
    return Boot(name, argc, argv, program, defaultHost);
  } catch (const std::bad_alloc&) {
    Complain(name, "Der Speicher reicht nicht; das Programm muss enden.");
    return kOutOfMemoryExitCode;
  }
}

}  // namespace machine
