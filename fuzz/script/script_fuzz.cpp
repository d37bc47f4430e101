// An input script of arbitrary bytes through the headless host's reader; the
// steps it gives are checked for what the host relies on, and a script
// without snapshot commands (whose file names would reach the host's file
// system) is played to a program that polls the keyboard and the mouse.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/script.h"
#include "machine/input.h"
#include "machine/pc.h"

namespace {

using machine::script::Step;
using machine::script::StepKind;

bool Sound(const Step& step) {
  if (step.line < 1) return false;
  switch (step.kind) {
    case StepKind::Key:
      return step.key.size() == 1 || (step.key.size() == 2 && step.key[0] == '\0');
    case StepKind::Type:
      return !step.key.empty();
    case StepKind::Move:
      return step.x >= -100000 && step.x <= 100000 && step.y >= -100000 && step.y <= 100000;
    case StepKind::Press:
    case StepKind::Release:
      return step.button == 1 || step.button == 2 || step.button == 4;
    case StepKind::Wait:
      return step.microseconds >= 0 && step.microseconds <= 86400LL * 1000000;
    case StepKind::Close:
      return true;
    case StepKind::Snap:
    case StepKind::Pixels:
    case StepKind::Text:
    case StepKind::Charset:
    case StepKind::Dac:
      return !step.file.empty();
  }
  return false;
}

// Reads keys and the mouse as a program's poll loop does, for a while.
int PollingProgram() {
  for (int i = 0; i < 3000; ++i) {
    machine::KeyPoll();
    int buttons = 0, x = 0, y = 0;
    machine::MouseGetStatus(buttons, x, y);
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<Step> steps;
  std::string error;
  const bool read = machine::script::ParseScript(text, steps, error);
  if (!read) fuzz::Check(steps.empty() && error.rfind("Zeile ", 0) == 0);
  bool snapshots = false;
  for (const Step& step : steps) {
    fuzz::Check(Sound(step));
    snapshots = snapshots || machine::script::IsSnapshot(step.kind);
  }
  std::string keyError;
  (void)machine::script::KeyFromArgument(text, keyError);
  if (!read || snapshots) return 0;

  machine::HeadlessSettings settings;
  settings.report = [](const std::string&) {};
  std::string hostError;
  auto host = machine::MakeHeadlessHostFromText(text, settings, hostError);
  fuzz::Check(host != nullptr);
  machine::PcConfig config;
  config.currentDirectory = fuzz::ScratchDir();
  const int exitCode = machine::RunProgram(*host, config, PollingProgram);
  fuzz::Check(exitCode == 0 || exitCode == 3);  // 3: switched off, a step not consumed in time
  return 0;
}
