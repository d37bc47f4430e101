/*
 * Tests the mouse, keyboard, clock and command line of the emulated PC, with a test host standing
 * in for the real one. Tests feed input through SetMouseState, PushKey or the host's own key list,
 * then read it back through the calls a DOS program would use. The host counts mouse reads and
 * records waits, which shows when the layer turned to it. Mouse state outlives a single read:
 * button changes queue up until status reads take them.
 */
#include "machine/input.h"

#include <gtest/gtest.h>

#include "machine/console.h"
#include "machine/video.h"
#include "machine_fixture.h"
#include "test_host.h"

namespace {

using namespace machine;

// The host is a member of the fixture, so it is detached in TearDown, before its destruction would
// leave the machine with a dangling pointer.
class InputTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    AttachHost(&host);
  }
  void TearDown() override { AttachHost(nullptr); }
  TestHost host;
};

TEST_F(InputTest, MouseStatusInVirtualCoordinatesPerMode) {
  // Positions are clamped to the mode's virtual screen, which is 640 wide even where the mode
  // shows 320 pixels or 40 columns. Text mode 03h has 25 rows of 8 units, so a host y of 250
  // becomes 199.
  struct Case {
    int mode;
    int hostX, hostY;  // what the host reports
    int x, y;          // what function 03h returns
  } cases[] = {
      // clang-format off
      {0x13, 639, 199, 639, 199}, {0x13, 700, 300, 639, 199}, {0x13, -5, -1, 0, 0},
      {0x12, 639, 479, 639, 479}, {0x12, 640, 480, 639, 479}, {0x03, 8, 16, 8, 16},
      {0x03, 639, 250, 639, 199}, {0x01, 639, 199, 639, 199},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.hostX << "," << c.hostY);
    SetVideoMode(c.mode);
    SetMouseState(c.hostX, c.hostY, 5);
    int buttons = -1, x = -1, y = -1;
    int readsBefore = host.mouseReads;
    MouseGetStatus(buttons, x, y);
    EXPECT_EQ(host.mouseReads, readsBefore + 1);  // the host is asked first
    EXPECT_EQ(buttons, 5);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  // Text rows from a loaded character set widen the vertical range.
  SetVideoMode(0x03);
  std::vector<uint8_t> glyphs(256 * 8);
  // Glyphs 8 lines high give 50 text rows; at 8 units each the range is 400, so the largest y is
  // 399.
  BiosLoadCharSet(glyphs.data(), 8, 0, 256, 0);
  int maxX, maxY;
  MouseVirtualRange(maxX, maxY);
  EXPECT_EQ(maxX, 639);
  EXPECT_EQ(maxY, 399);
}

// Button changes wait for status reads, oldest first, where they happened.
TEST_F(InputTest, AClickBetweenTwoReadsReachesBothWhereItHappened) {
  SetVideoMode(0x13);
  SetMouseState(10, 20, 1);  // pressed at 10,20
  SetMouseState(30, 40, 0);  // let go at 30,40
  SetMouseState(50, 60, 0);  // the pointer moved on before the read
  // The third call moves the pointer without changing a button, so it does not queue. Its position
  // is what a read returns once both changes have been taken.
  EXPECT_EQ(ButtonChangesWaiting(), 2);
  const struct {
    int buttons, x, y;
  } expected[] = {{1, 10, 20}, {0, 30, 40}, {0, 50, 60}};
  for (const auto& e : expected) {
    int buttons, x, y;
    MouseGetStatus(buttons, x, y);
    EXPECT_EQ(buttons, e.buttons);
    EXPECT_EQ(x, e.x);
    EXPECT_EQ(y, e.y);
  }
  // A flood keeps 16, the last one the latest.
  for (int i = 0; i < 100; ++i) SetMouseState(i, i, i % 2);
  SetMouseState(7, 8, 2);
  EXPECT_EQ(ButtonChangesWaiting(), 16);
  int buttons = 0, x, y;
  for (int i = 0; i < 16; ++i) MouseGetStatus(buttons, x, y);
  EXPECT_EQ(buttons, 2);
  EXPECT_EQ(x, 7);
}

// A new screen drops the changes no read has seen; the buttons held stay.
TEST_F(InputTest, ANewScreenDropsUnseenButtonChanges) {
  const struct {
    const char* what;
    void (*change)();
  } cases[] = {
      {"mode set", [] { SetVideoMode(0x13); }},
      {"cleared text screen", [] { Cls(); }},
      {"driver reset", [] { MouseReset(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetVideoMode(0x03);
    SetMouseState(8, 8, 1);
    SetMouseState(8, 8, 0);
    SetMouseState(16, 16, 2);  // still held
    c.change();
    EXPECT_EQ(ButtonChangesWaiting(), 0);
    int buttons, x, y;
    MouseGetStatus(buttons, x, y);
    EXPECT_EQ(buttons, 2);
    EXPECT_EQ(x, 16);
    // Lets go of the button and reads that change, so that the next case starts with nothing held
    // or waiting.
    SetMouseState(16, 16, 0);
    MouseGetStatus(buttons, x, y);
  }
}

TEST_F(InputTest, ShowHideCounter) {
  EXPECT_EQ(MouseReset(), 0xFFFF);
  EXPECT_FALSE(MousePointerVisible());
  MouseShowPointer();
  // Traced as a counter, reset gives -1 and the pointer shows at 0. The second show leaves it at
  // 0, two hides bring it to -2, and one show reaches only -1.
  EXPECT_TRUE(MousePointerVisible());
  MouseShowPointer();  // never above 0
  MouseHidePointer();
  EXPECT_FALSE(MousePointerVisible());
  MouseHidePointer();
  MouseShowPointer();
  EXPECT_FALSE(MousePointerVisible());  // two hides need two shows
  MouseShowPointer();
  EXPECT_TRUE(MousePointerVisible());
  MouseReset();
  EXPECT_FALSE(MousePointerVisible());
}

TEST_F(InputTest, NoMouseDriver) {
  SetMouseInstalled(false);
  EXPECT_EQ(MouseReset(), 0);
  MouseShowPointer();
  EXPECT_FALSE(MousePointerVisible());
  SetMouseState(100, 100, 1);
  int buttons = -1, x = -1, y = -1;
  MouseGetStatus(buttons, x, y);
  EXPECT_EQ(buttons, 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(host.mouseReads, 0);
}

TEST_F(InputTest, KeyboardBufferHolds15Keys) {
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(PushKey(std::string(1, char('a' + i))));
  EXPECT_FALSE(PushKey("z"));
  EXPECT_EQ(KeysWaiting(), 15);
  host.powerOffWhenIdle = false;
  EXPECT_EQ(KeyPoll(), "a");
  // An extended key is a zero byte and a second byte, and takes one place: the one the poll above
  // freed. Two bytes without the leading zero are refused, as is an empty key.
  EXPECT_TRUE(PushKey(std::string("\0;", 2)));
  EXPECT_FALSE(PushKey(""));
  EXPECT_FALSE(PushKey("ab"));
  std::string all;
  for (std::string k; !(k = KeyPoll()).empty();) all += k;
  // 14 letters from b to o and the two bytes of the extended key make 16, a length that must be
  // given because of the zero byte.
  EXPECT_EQ(all, std::string("bcdefghijklmno\0;", 16));
  EXPECT_EQ(KeyPoll(), "");
}

TEST_F(InputTest, KeyWaitTakesExactlyOneKeyFromTheHost) {
  host.keys = {"x", "y"};
  EXPECT_EQ(KeyWait(), "x");
  // The second key must still be with the host: waiting may not draw keys ahead into the buffer.
  EXPECT_EQ(KeysWaiting(), 0);
  EXPECT_EQ(KeyWait(), "y");
  EXPECT_THROW(KeyWait(), PowerOff);
}

TEST_F(InputTest, ClockWaitAndCommandLine) {
  host.clock = 36000.4;
  EXPECT_FLOAT_EQ(Timer(), 36000.4f);
  WaitMicroseconds(5000);
  EXPECT_EQ(host.waited, 5000u);
  SetCommandLine("..\\FONTS\\KRAX16.FNT");
  EXPECT_EQ(CommandLine(), "..\\FONTS\\KRAX16.FNT");
}

}  // namespace
