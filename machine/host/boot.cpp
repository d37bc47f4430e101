// Boots a program: the host from the environment, the PC's configuration
// from the environment and the command line, then the program itself.
#include "machine/host/boot.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "machine/cp437.h"
#include "machine/host/headless_host.h"
#include "machine/host/hosts.h"
#include "machine/pc.h"

namespace machine {
namespace {

constexpr int kUsageExitCode = 2;       // a wrong setting or a script that cannot be read
constexpr int kNoHostExitCode = 1;      // the chosen host cannot start here

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

const char* HostName(HostKind kind) {
  switch (kind) {
    case HostKind::Window:
      return "window";
    case HostKind::Terminal:
      return "terminal";
    case HostKind::Headless:
      return "headless";
  }
  return "";
}

void Complain(const std::string& program, const std::string& line) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), line.c_str());
  std::fflush(stderr);
}

// The other hosts a person can choose, for the line about a host that cannot start.
std::string Alternatives(HostKind chosen) {
  std::string text;
  for (HostKind kind : {HostKind::Headless, HostKind::Terminal, HostKind::Window}) {
    if (kind == chosen) continue;
    text += text.empty() ? "GLYPHRA_HOST=" : " oder GLYPHRA_HOST=";
    text += HostName(kind);
  }
  return text;
}

}  // namespace

int BootProgram(const char* programName, int argc, char** argv, int (*program)(), HostKind defaultHost) {
  const std::string name = programName != nullptr ? programName : "glyphra";

  HostKind kind = defaultHost;
  const std::string hostSetting = Env("GLYPHRA_HOST");
  if (hostSetting == "window") {
    kind = HostKind::Window;
  } else if (hostSetting == "terminal") {
    kind = HostKind::Terminal;
  } else if (hostSetting == "headless") {
    kind = HostKind::Headless;
  } else if (!hostSetting.empty()) {
    Complain(name, "GLYPHRA_HOST=" + hostSetting +
                       " gibt es nicht; möglich sind GLYPHRA_HOST=window, GLYPHRA_HOST=terminal und "
                       "GLYPHRA_HOST=headless.");
    return kUsageExitCode;
  }

  PcConfig config;
  const std::string noMouse = Env("GLYPHRA_NOMOUSE");
  config.mouseInstalled = noMouse.empty() || noMouse == "0";
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  config.commandLine = Cp437(commandLine);

  std::string error;
  std::unique_ptr<Host> host;
  HeadlessHost* headless = nullptr;
  switch (kind) {
    case HostKind::Window:
      host = MakeWindowHost(name, error);
      break;
    case HostKind::Terminal:
      host = MakeTerminalHost(name, error);
      break;
    case HostKind::Headless: {
      HeadlessSettings settings;
      settings.report = [name](const std::string& line) { Complain(name, line); };
      settings.screenOut = stdout;
      std::unique_ptr<HeadlessHost> made = MakeHeadlessHostFromFile(Env("GLYPHRA_SCRIPT"), settings, error);
      if (!made) {
        Complain(name, error);
        return kUsageExitCode;
      }
      headless = made.get();
      host = std::move(made);
      break;
    }
  }
  if (!host) {
    if (error.empty()) error = std::string("der Host ") + HostName(kind) + " kann hier nicht starten.";
    if (error.find("GLYPHRA_HOST") == std::string::npos) error += " Stattdessen: " + Alternatives(kind) + ".";
    Complain(name, error);
    return kNoHostExitCode;
  }

  int result = RunProgram(*host, config, program);
  // A snapshot that could not be written fails a run that would have succeeded.
  if (headless != nullptr && headless->SnapshotFailed() && result == 0) result = kUsageExitCode;
  return result;
}

}  // namespace machine
