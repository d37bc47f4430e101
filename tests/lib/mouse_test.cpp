// MouseStatus, MouseWaitRelease and WaitInput on the PC with a host whose
// clock and mouse the test sets by hand.
#include <gtest/gtest.h>

#include <string>

#include "lib/mouse.h"
#include "machine/input.h"
#include "machine/pc.h"
#include "machine/video.h"

namespace {

class HandHost : public machine::Host {
 public:
  double clock = 36000.0;
  int mouseReads = 0;
  int releaseAfterReads = -1;  // >= 0: the buttons go up once this many reads have happened

  void Poll(machine::PollReason reason) override {
    if (reason != machine::PollReason::MouseStatus) return;
    ++mouseReads;
    if (releaseAfterReads >= 0 && mouseReads >= releaseAfterReads) machine::SetMouseState(0, 0, 0);
  }
  void Wait(uint32_t microseconds) override { clock += microseconds / 1e6; }
  double SecondsSinceMidnight() override { return clock; }
};

class MouseTest : public ::testing::Test {
 protected:
  void StartPc(bool mouse) {
    machine::PcConfig config;
    config.mouseInstalled = mouse;
    machine::ResetPc(config);
    machine::AttachHost(&host);
    ResetInputState();
    MouseStartup();
  }
  void SetUp() override { StartPc(true); }
  void TearDown() override { machine::AttachHost(nullptr); }

  // A press at virtual (x, y) read by WaitInput, then released; returns repeat.
  int Click(int x, int y) {
    machine::SetMouseState(x, y, 1);
    std::string key;
    int buttons = -1, repeat = -1;
    WaitInput(key, buttons, repeat);
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(key, "");
    machine::SetMouseState(x, y, 0);
    MouseWaitRelease();
    return repeat;
  }
  int Key(const std::string& k) {
    EXPECT_TRUE(machine::PushKey(k));
    std::string key;
    int buttons = -1, repeat = -1;
    WaitInput(key, buttons, repeat);
    EXPECT_EQ(key, k);
    EXPECT_EQ(buttons, 0);
    return repeat;
  }

  HandHost host;
};

struct ModeCase {
  int mode, cx, dx, wantX, wantY;
};

TEST_F(MouseTest, StatusConvertsDriverCoordinatesPerMode) {
  const ModeCase cases[] = {
      {0x13, 639, 199, 319, 199},  // two virtual units per pixel
      {0x13, 3, 7, 1, 7},
      {0x03, 8, 16, 3, 2},  // text: mouseX is the row, mouseY the column
      {0x03, 7, 15, 2, 1},  // rounded down within a cell
      {0x02, 639, 199, 25, 80},
      {0x01, 31, 23, 3, 2},  // 40 columns: 16 units per column
      {0x00, 639, 199, 25, 40},
      {0x12, 639, 479, 639, 479},  // 640-wide graphics: taken as they are
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.cx << "," << c.dx);
    machine::SetVideoMode(c.mode);
    machine::SetMouseState(c.cx, c.dx, 2);
    EXPECT_EQ(MouseStatus(), 2);
    EXPECT_EQ(mouseX, c.wantX);
    EXPECT_EQ(mouseY, c.wantY);
  }
}

TEST_F(MouseTest, WithoutMouseNothingIsReadAndKeysStillArrive) {
  StartPc(false);
  EXPECT_EQ(mousePresent, 0);
  mouseX = 11;
  mouseY = 12;
  machine::SetVideoMode(0x13);
  machine::SetMouseState(100, 50, 1);
  EXPECT_EQ(MouseStatus(), 0);
  EXPECT_EQ(mouseX, 11);
  EXPECT_EQ(mouseY, 12);
  MouseWaitRelease();
  EXPECT_EQ(host.mouseReads, 0);
  EXPECT_EQ(Key("x"), 0);
  EXPECT_EQ(host.mouseReads, 0);
}

TEST_F(MouseTest, StartupKeepsTheDriverAnswer) {
  EXPECT_NE(mousePresent, 0);
  ResetInputState();
  EXPECT_EQ(mousePresent, 0);
}

TEST_F(MouseTest, WaitReleaseTrustsTheLastReplyAndPollsOnlyWhileHeld) {
  machine::SetVideoMode(0x13);
  machine::SetMouseState(10, 10, 0);
  EXPECT_EQ(MouseStatus(), 0);
  int reads = host.mouseReads;
  MouseWaitRelease();
  EXPECT_EQ(host.mouseReads, reads) << "polled although the last mask was 0";

  machine::SetMouseState(10, 10, 1);
  EXPECT_EQ(MouseStatus(), 1);
  host.releaseAfterReads = host.mouseReads + 3;
  MouseWaitRelease();
  EXPECT_EQ(host.mouseReads, host.releaseAfterReads);
}

TEST_F(MouseTest, SecondClickAtTheSameSpotSoonIsARepeatButNotAThird) {
  machine::SetVideoMode(0x13);
  EXPECT_EQ(Click(200, 50), 0);
  host.clock += 0.5;
  EXPECT_EQ(Click(201, 50), 1);  // virtual 201 is still pixel 100
  host.clock += 0.3;
  EXPECT_EQ(Click(200, 50), 0);  // the repeat cleared the time
  host.clock += 0.7;
  EXPECT_EQ(Click(200, 50), 0);  // too late
  host.clock += 0.2;
  EXPECT_EQ(Click(200, 50), 1);
}

// The clock starts again at 0 after midnight: a later click then reads an
// earlier time, which must not pass the test "now < last + 0.6".
TEST_F(MouseTest, ClicksAcrossMidnightAreNoRepeat) {
  machine::SetVideoMode(0x13);
  const double afterMidnight[] = {0.1, 599.8};  // 0.3 s and 600 s after the first click
  for (double later : afterMidnight) {
    SCOPED_TRACE(later);
    ResetInputState();
    MouseStartup();
    host.clock = 86399.8;
    EXPECT_EQ(Click(200, 50), 0);
    host.clock = later;
    EXPECT_EQ(Click(200, 50), 0);
  }
}

// A double click that ends just before midnight: a third click right after
// midnight is a new event, and so is the first event of a program started
// just after midnight.
TEST_F(MouseTest, TheFirstEventAfterMidnightIsNoRepeat) {
  machine::SetVideoMode(0x13);
  host.clock = 86399.5;
  EXPECT_EQ(Click(200, 50), 0);
  host.clock = 86399.9;
  EXPECT_EQ(Click(200, 50), 1);
  host.clock = 0.1;
  EXPECT_EQ(Click(200, 50), 0);

  ResetInputState();
  MouseStartup();
  machine::SetMouseState(0, 0, 0);
  host.clock = 0.2;
  EXPECT_EQ(Key("a"), 0);  // buttons 0 at 0, 0, as the state starts
}

TEST_F(MouseTest, MovedPointerOrOtherButtonIsNoRepeat) {
  machine::SetVideoMode(0x13);
  EXPECT_EQ(Click(200, 50), 0);
  host.clock += 0.5;
  EXPECT_EQ(Click(202, 50), 0);  // one pixel to the right
  host.clock += 0.1;
  EXPECT_EQ(Click(202, 51), 0);  // one pixel down

  host.clock += 0.1;
  machine::SetMouseState(202, 51, 2);  // right button at the same spot
  std::string key;
  int buttons = 0, repeat = -1;
  WaitInput(key, buttons, repeat);
  EXPECT_EQ(buttons, 2);
  EXPECT_EQ(repeat, 0);
}

TEST_F(MouseTest, KeysCountAsEventsWithoutButtons) {
  machine::SetVideoMode(0x13);
  machine::SetMouseState(200, 50, 0);
  EXPECT_EQ(Click(200, 50), 0);
  host.clock += 0.3;
  EXPECT_EQ(Key("a"), 0);  // button masks differ
  host.clock += 0.3;
  EXPECT_EQ(Key(std::string("\0\x48", 2)), 1);  // key, pointer not moved
}

TEST_F(MouseTest, KeyAndClickArriveTogether) {
  machine::SetVideoMode(0x13);
  machine::PushKey("\r");
  machine::SetMouseState(200, 50, 1);
  std::string key;
  int buttons = 0, repeat = -1;
  WaitInput(key, buttons, repeat);
  EXPECT_EQ(key, "\r");
  EXPECT_EQ(buttons, 1);
}

}  // namespace
