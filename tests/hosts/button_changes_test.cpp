// The buttons between a real-time host's events and the driver's status reads.
#include <gtest/gtest.h>

#include "hosts/input_translation.h"

namespace {

using machine::hostinput::ButtonChanges;

TEST(ButtonChanges, AClickBetweenTwoReadsReachesBothWhereItHappened) {
  ButtonChanges buttons;
  buttons.Change(1, 10, 20);  // pressed at 10,20
  buttons.Change(0, 30, 40);  // let go at 30,40; the pointer is at 50,60 by the read
  EXPECT_TRUE(buttons.Pending());
  ButtonChanges::State s = buttons.Next(50, 60);
  EXPECT_EQ(s.mask, 1);
  EXPECT_EQ(s.x, 10);
  EXPECT_EQ(s.y, 20);
  s = buttons.Next(50, 60);
  EXPECT_EQ(s.mask, 0);
  EXPECT_EQ(s.x, 30);
  // Then what is held now, where the pointer is now.
  EXPECT_FALSE(buttons.Pending());
  s = buttons.Next(50, 60);
  EXPECT_EQ(s.mask, 0);
  EXPECT_EQ(s.x, 50);
  EXPECT_EQ(s.y, 60);
}

TEST(ButtonChanges, AFloodOfChangesKeepsTheLastOne) {
  ButtonChanges buttons;
  for (int i = 0; i < 100; ++i) buttons.Change(i % 2, i, i);
  buttons.Change(2, 7, 8);  // the right button held at the end
  int reads = 0;
  ButtonChanges::State last{};
  while (buttons.Pending()) {
    last = buttons.Next(0, 0);
    ++reads;
  }
  EXPECT_LE(reads, 16);
  EXPECT_EQ(last.mask, 2);
  EXPECT_EQ(last.x, 7);
  EXPECT_EQ(buttons.Held(), 2);
}

}  // namespace
