#pragma once
// Every machine test starts from the PC a DOS prompt leaves, with no host.
#include <gtest/gtest.h>

#include "machine/pc.h"

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine::AttachHost(nullptr);
    machine::ResetPc(machine::PcConfig{});
  }
};
