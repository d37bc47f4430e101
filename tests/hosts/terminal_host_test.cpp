// The terminal host without a terminal: output to a pipe or a file, as in a
// script. (Standard output is redirected to a file during each run.)
#include <gtest/gtest.h>

#include "machine/console.h"
#include "base/cp437.h"
#include "hosts/hosts.h"
#include "machine/input.h"
#include "machine/pc.h"
#include "machine/video.h"

namespace {

struct HostRun {
  // Stays -1 when no host could be made, so that case can't pass for one of the exit codes 0, 2 or
  // 3 the tests expect.
  int exitCode = -1;
  std::string stdoutText;
};

// The program is a plain function pointer, so the lambdas passed in can't capture anything; a
// result has to leave them through a static or through the output.
HostRun RunOnTerminalHost(int (*program)()) {
  HostRun run;
  testing::internal::CaptureStdout();
  std::string error;
  std::unique_ptr<machine::Host> host = machine::MakeTerminalHost("probe", error);
  if (host) {
    run.exitCode = machine::RunProgram(*host, machine::PcConfig{}, program);
    // The host has to go before the capture ends, so that whatever it writes while closing down is
    // still part of stdoutText.
    host.reset();
  }
  run.stdoutText = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(error.empty()) << error;
  return run;
}

TEST(TerminalHostWithoutTerminal, WritesTheTextScreenAtTheEnd) {
  HostRun run = RunOnTerminalHost([] {
    machine::PrintLine(machine::Cp437("Die neue Schriftart wurde aktiviert..."));
    machine::PrintLine();
    machine::Locate(4, 3);
    machine::Print(machine::Cp437("Größe °"));
    return 0;
  });
  EXPECT_EQ(run.exitCode, 0);
  // Locate counts from 1: row 4, column 3 gives two empty lines after the first and two leading
  // spaces. The program prints code page 437 bytes, but the output is UTF-8.
  EXPECT_EQ(run.stdoutText, "Die neue Schriftart wurde aktiviert...\n\n\n  Größe °\n");
}

TEST(TerminalHostWithoutTerminal, AGraphicsModeEndsTheProgramNamingTheWindowHost) {
  static bool reachedAfterModeSet;
  // A static keeps its value when the test is repeated in one process, so it is set again here.
  reachedAfterModeSet = false;
  testing::internal::CaptureStderr();
  HostRun run = RunOnTerminalHost([] {
    machine::SetVideoMode(0x13);
    reachedAfterModeSet = true;
    return 0;
  });
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_FALSE(reachedAfterModeSet);
  EXPECT_EQ(run.stdoutText, "");
  EXPECT_NE(err.find("GLYPHRA_HOST=window"), std::string::npos) << err;
  // Exactly one newline, so the message is a single line.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(TerminalHostWithoutTerminal, AKeyWaitEndsForLackOfAKeyboard) {
  testing::internal::CaptureStderr();
  HostRun run = RunOnTerminalHost([] {
    machine::PrintLine(machine::Cp437("Drücken Sie eine Taste"));
    machine::KeyWait();
    machine::PrintLine("unreachable");
    return 0;
  });
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.exitCode, 3);
  // The text printed before the wait still comes out, while "unreachable" doesn't: KeyWait ends
  // the program instead of returning.
  EXPECT_EQ(run.stdoutText, "Drücken Sie eine Taste\n");
  EXPECT_NE(err.find("Tastatur"), std::string::npos) << err;
}

TEST(TerminalHostWithoutTerminal, ClockIsTheTimeOfDay) {
  std::string error;
  testing::internal::CaptureStdout();
  auto host = machine::MakeTerminalHost("probe", error);
  ASSERT_NE(host, nullptr);
  double t = host->SecondsSinceMidnight();
  host.reset();
  testing::internal::GetCapturedStdout();
  EXPECT_GE(t, 0.0);
  EXPECT_LT(t, 86400.0);
}

}  // namespace
