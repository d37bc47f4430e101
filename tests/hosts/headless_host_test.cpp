// The headless host run in process: when script steps reach the program,
// the virtual clock, and the two ways the host switches the PC off.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "machine/input.h"
#include "machine/video.h"
#include "tests/support/headless_run.h"

namespace {

// What the little programs below saw.
int clicks = 0;
int mouseReads = 0;
int lastX = -1, lastY = -1;
int modeForMove = 0x13;
std::string typed;
size_t mostKeysWaiting = 0;
float keyTime = 0, startTime = 0, afterWait = 0;
bool ran = false;

bool changeScreenBeforeReads = false;
std::vector<int> readButtons;

void Reset() {
  clicks = mouseReads = 0;
  lastX = lastY = -1;
  typed.clear();
  mostKeysWaiting = 0;
  keyTime = startTime = afterWait = 0;
  ran = false;
  readButtons.clear();
}

// Counts left clicks (up -> down) in a poll loop until the key q.
int CountClicks() {
  machine::SetVideoMode(0x13);
  bool down = false;
  for (;;) {
    if (machine::KeyPoll() == "q") return 0;
    int buttons, x, y;
    machine::MouseGetStatus(buttons, x, y);
    ++mouseReads;
    if ((buttons & 1) != 0 && !down) {
      ++clicks;
      lastX = x;
      lastY = y;
    }
    down = (buttons & 1) != 0;
  }
}

// Waits for a press, then polls the keyboard a few times without looking at
// the mouse, then counts clicks as CountClicks does, the button still down.
// Waits for a press, polls the keyboard five times, then counts the presses
// of the next four status reads.
int PressThenKeysThenCount() {
  int buttons = 0, x, y;
  while ((buttons & 1) == 0) machine::MouseGetStatus(buttons, x, y);
  for (int i = 0; i < 5; ++i) typed += machine::KeyPoll();
  bool down = true;
  for (int i = 0; i < 4; ++i) {
    machine::MouseGetStatus(buttons, x, y);
    if ((buttons & 1) != 0 && !down) ++clicks;
    down = (buttons & 1) != 0;
  }
  return 0;
}

// Two keys with no mouse read, then (after a mode set, when asked) two status reads.
int KeysThenMouse() {
  typed = machine::KeyWait();
  typed += machine::KeyWait();
  if (changeScreenBeforeReads) machine::SetVideoMode(0x13);
  for (int i = 0; i < 2; ++i) {
    int buttons, x, y;
    machine::MouseGetStatus(buttons, x, y);
    readButtons.push_back(buttons);
  }
  return 0;
}

// Waits for a press, then for one key only (a screen of its own that reads no mouse).
int PressThenKey() {
  int buttons = 0, x, y;
  while ((buttons & 1) == 0) machine::MouseGetStatus(buttons, x, y);
  typed = machine::KeyWait();
  return 0;
}

// Reads the pointer in mode `modeForMove` until a key comes.
int ReadPointer() {
  machine::SetVideoMode(modeForMove);
  for (;;) {
    int buttons;
    machine::MouseGetStatus(buttons, lastX, lastY);
    if (!machine::KeyPoll().empty()) return 0;
  }
}

// Collects typed keys until Enter, and the keys left waiting behind each.
int TypeLine() {
  for (;;) {
    std::string key = machine::KeyPoll();
    mostKeysWaiting = std::max(mostKeysWaiting, size_t(machine::KeysWaiting()));
    if (key == "\r") return 0;
    typed += key;
  }
}

// The clock at the start, around a wait service, and when a key came.
int TimeThings() {
  ran = true;
  startTime = machine::Timer();
  machine::WaitMicroseconds(250000);
  afterWait = machine::Timer();
  machine::KeyWait();
  keyTime = machine::Timer();
  return 7;
}

// Polls the mouse only, never the keyboard.
int MouseOnly() {
  for (;;) {
    int buttons, x, y;
    machine::MouseGetStatus(buttons, x, y);
  }
}

int KeysOnly() {
  for (;;) machine::KeyWait();
}

TEST(HeadlessHostTest, AClickIsSeenByAPollLoopExactlyOnce) {
  Reset();
  HeadlessRun run = RunHeadless(CountClicks, "click 10 20\nkey q\n", MakeTempDir("click_once"));
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(lastX, 20);  // mode 13h: two driver units a pixel
  EXPECT_EQ(lastY, 20);

  Reset();
  run = RunHeadless(CountClicks, "click\nclick\npress\nrelease\nkey q\n", MakeTempDir("click_three"));
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(clicks, 3);
}

// A click on a screen that reads no mouse does not hold up the key after
// it: it waits in the driver for the next status read, unless the program
// changes its screen first, which drops it.
TEST(HeadlessHostTest, AClickOnAScreenWithoutMouseReadsWaitsInTheDriverUntilTheScreenChanges) {
  for (const bool newScreen : {false, true}) {
    SCOPED_TRACE(newScreen ? "mode set before the reads" : "same screen");
    Reset();
    changeScreenBeforeReads = newScreen;
    HeadlessRun run = RunHeadless(KeysThenMouse, "key a\nclick 7 8\nkey b\n", MakeTempDir("click_keys_only"));
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(typed, "ab");
    EXPECT_EQ(readButtons, newScreen ? std::vector<int>({0, 0}) : std::vector<int>({1, 0}));
  }
}

TEST(HeadlessHostTest, AReleaseNobodyReadsDoesNotHoldUpTheNextKey) {
  Reset();
  HeadlessRun run = RunHeadless(PressThenKey, "click 3 4\nkey z\n", MakeTempDir("release_let_go"));
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(typed, "z");

  // A second click while the program reads keys only is not lost: its
  // press and release wait in the driver behind the first release.
  Reset();
  run = RunHeadless(PressThenKeysThenCount, "click\nclick\n", MakeTempDir("release_before_click"));
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(clicks, 1);
}

TEST(HeadlessHostTest, MoveIsInTheCurrentModesPixels) {
  const struct {
    int mode;
    int x, y;    // script
    int vx, vy;  // driver
  } cases[] = {
      // clang-format off
      {0x13, 100, 50, 200, 50}, {0x13, 319, 199, 638, 199}, {0x13, 400, 300, 639, 199}, {0x13, -5, -5, 0, 0},
      {0x12, 100, 50, 100, 50}, {0x12, 639, 479, 639, 479}, {0x03, 100, 50, 100, 50},   {0x03, 700, 300, 639, 199},
      // clang-format on
      {0x01, 100, 50, 100, 50},
  };
  for (const auto& c : cases) {
    Reset();
    modeForMove = c.mode;
    const std::string script = "move " + std::to_string(c.x) + " " + std::to_string(c.y) + "\nkey q\n";
    HeadlessRun run = RunHeadless(ReadPointer, script, MakeTempDir("move"));
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(lastX, c.vx) << script << " in mode " << c.mode;
    EXPECT_EQ(lastY, c.vy) << script << " in mode " << c.mode;
  }
}

TEST(HeadlessHostTest, KeysComeOneAtATimeInOrder) {
  Reset();
  HeadlessRun run = RunHeadless(TypeLine, "type Hä lo\nkey Tab\nline\n", MakeTempDir("type"));
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(typed, "H\x84 lo\t");
  EXPECT_EQ(mostKeysWaiting, 0u);  // never a second key behind the one just read
}

TEST(HeadlessHostTest, TheVirtualClockStartsAtTenAndFollowsPollsAndWaits) {
  Reset();
  HeadlessRun run = RunHeadless(TimeThings, "wait 1.5\nkey a\n", MakeTempDir("clock"));
  ASSERT_EQ(run.exitCode, 7) << run.stderrText;
  EXPECT_FLOAT_EQ(startTime, 36000.0f);
  EXPECT_FLOAT_EQ(afterWait, 36000.25f);
  // The wait step began at the first poll; the key came 1.5 s later, a few polls on.
  EXPECT_GE(keyTime, 36001.75f);
  EXPECT_LT(keyTime, 36001.77f);
}

TEST(HeadlessHostTest, AUsedUpScriptSwitchesOffAfterTwoSeconds) {
  for (const char* script : {"", "key a\n", "# nothing\n"}) {
    Reset();
    HeadlessRun run = RunHeadless(KeysOnly, script, MakeTempDir("used_up"));
    EXPECT_EQ(run.exitCode, 3) << script;
    EXPECT_NE(run.stderrText.find("Skript zu Ende"), std::string::npos) << run.stderrText;
    EXPECT_EQ(run.stderrText.find('\n'), run.stderrText.size() - 1) << "one line: " << run.stderrText;
  }
}

TEST(HeadlessHostTest, AStuckStepSwitchesOffNamingItsLine) {
  Reset();
  HeadlessRun run = RunHeadless(MouseOnly, "move 1 1\n\nkey a\n", MakeTempDir("stuck_key"));
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.stderrText.find("Zeile 3 (key a)"), std::string::npos) << run.stderrText;

  // Without a mouse driver, status reads reach no host: a move is never consumed.
  Reset();
  HeadlessOptions noMouse;
  noMouse.mouse = false;
  run = RunHeadless(KeysOnly, "move 5 5\n", MakeTempDir("stuck_move"), noMouse);
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.stderrText.find("Zeile 1 (move 5 5)"), std::string::npos) << run.stderrText;
}

TEST(HeadlessHostTest, ALongWaitIsNotStuck) {
  Reset();
  HeadlessRun run = RunHeadless(TimeThings, "wait 30\nkey a\n", MakeTempDir("long_wait"));
  EXPECT_EQ(run.exitCode, 7) << run.stderrText;
  EXPECT_GE(keyTime, 36030.0f);
}

TEST(HeadlessHostTest, ABadLineStopsThePcBeforeTheProgramRuns) {
  Reset();
  HeadlessRun run = RunHeadless(TimeThings, "key a\n# fine\n\nkey Nope\n", MakeTempDir("bad_line"));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_FALSE(ran);
  EXPECT_EQ(run.stderrText.rfind("Zeile 4: ", 0), 0u) << run.stderrText;
}

}  // namespace
