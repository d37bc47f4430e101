/*
 * Tests the PC as a whole: the state a reset leaves, its behaviour without a host, and the running
 * of a program from start to exit code. RunProgram applies the configuration, lets the program use
 * the given host, and returns either the program's result or the code carried by a PowerOff
 * exception. In both cases the host is told of the end once and is detached afterwards.
 */
#include "machine/pc.h"

#include <gtest/gtest.h>

#include <exception>

#include "machine/console.h"
#include "machine/dosfs.h"
#include "machine/input.h"
#include "machine/video.h"
#include "machine_fixture.h"
#include "test_host.h"

namespace {

using namespace machine;

class PcTest : public MachineTest {};

TEST_F(PcTest, ResetLeavesWhatADosPromptLeaves) {
  // These calls disturb the mode, the keyboard buffer, the colours and the print window, so that
  // the reset has something to undo.
  SetVideoMode(0x13);
  PushKey("k");
  Color(14, 2);
  SetWindow(5, 10, 1, 80);
  PcConfig config;
  config.mouseInstalled = false;
  config.commandLine = "Beispi08.Bas";
  config.currentDirectory = std::filesystem::temp_directory_path();
  ResetPc(config);
  const Vga& v = GetVga();
  EXPECT_EQ(v.mode, 0x03);
  EXPECT_EQ(v.cells[0].ch, ' ');
  EXPECT_EQ(v.cursorRow, 0);
  EXPECT_EQ(v.cursorCol, 0);
  EXPECT_EQ(KeysWaiting(), 0);
  EXPECT_EQ(MouseReset(), 0);
  EXPECT_EQ(CommandLine(), "Beispi08.Bas");
  EXPECT_TRUE(std::filesystem::equivalent(CurrentDirectory(), std::filesystem::temp_directory_path()));
  EXPECT_EQ(ForegroundColor(), 7);
  EXPECT_EQ(BackgroundColor(), 0);
  PrintLine("top");  // the window is the whole screen again
  EXPECT_EQ(v.cells[0].ch, 't');
}

// The clock stands at 36000 seconds, ten in the morning, and a poll returns at once with no key.
TEST_F(PcTest, NullHostWithoutInputAndAFixedClock) {
  EXPECT_EQ(KeyPoll(), "");
  EXPECT_FLOAT_EQ(Timer(), 36000.0f);
  WaitMicroseconds(1000000);
}

TEST_F(PcTest, RunProgramReturnsTheResultOrThePowerOffCode) {
  // Exit code 3 is the one TestHost puts into PowerOff when its keys run out.
  struct Case {
    const char* name;
    std::deque<std::string> keys;
    std::function<int()> program;
    int exitCode;
  } cases[] = {
      {"returns", {}, [] { return 7; }, 7},
      {"switched off", {}, [] { return KeyWait() == "never" ? 0 : 1; }, 3},
      {"uses its host", {"a"}, [] { return KeyWait() == "a" && CommandLine() == "x y" ? 0 : 1; }, 0},
      // A program's handler for errors must not swallow the switch-off.
      {"catches std::exception",
       {},
       [] {
         // If PowerOff derived from std::exception, this handler would catch it and the result
         // would be 1.
         try {
           KeyWait();
         } catch (const std::exception&) {
           return 1;
         }
         return 0;
       },
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost host;
    host.keys = c.keys;
    PcConfig config;
    config.commandLine = "x y";
    EXPECT_EQ(RunProgram(host, config, c.program), c.exitCode);
    EXPECT_EQ(host.programEnds, 1);
    EXPECT_NE(&CurrentHost(), &host);  // detached: the host may go away now
  }
}

}  // namespace
