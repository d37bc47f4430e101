#pragma once
// A PC in mode 13h whose whole A000h segment holds a known background, so a
// test sees every byte that a drawing call writes, visible or not.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lib/screen.h"
#include "machine/pc.h"
#include "machine/video.h"

class DrawTest : public ::testing::Test {
 public:
  static constexpr uint8_t kBackground = 9;

  void SetUp() override {
    machine::ResetPc(machine::PcConfig{});
    SetScreen(13);
    std::memset(machine::SegmentA000(), kBackground, 65536);
  }

  static uint8_t At(int x, int y) { return machine::SegmentA000()[320 * y + x]; }
  static uint8_t Byte(int offset) { return machine::SegmentA000()[offset]; }

  // Offsets of the segment that no longer hold the background.
  static std::vector<int> Written() {
    std::vector<int> offsets;
    for (int i = 0; i < 65536; ++i) {
      if (machine::SegmentA000()[i] != kBackground) offsets.push_back(i);
    }
    return offsets;
  }
  static int CountColour(uint8_t colour) {
    int n = 0;
    for (int i = 0; i < 64000; ++i) n += machine::SegmentA000()[i] == colour;
    return n;
  }
};

// A font record of `height` rows with every glyph blank.
inline std::string BlankRecord(int height, int width, int spacing) {
  std::string record(3 + 256 * static_cast<size_t>(height), '\0');
  record[0] = static_cast<char>(height);
  record[1] = static_cast<char>(width);
  record[2] = static_cast<char>(spacing);
  return record;
}

// Sets every row of glyph `code` to `bits`.
inline void FillGlyph(std::string& record, unsigned char code, uint8_t bits) {
  const int height = static_cast<unsigned char>(record[0]);
  for (int r = 0; r < height; ++r) record[3 + code * height + r] = static_cast<char>(bits);
}
