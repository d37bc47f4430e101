/*
 * Checks that a raw glyph table gains a three-byte header of height, width 8 and spacing 1, and
 * that View reads such a record even when bytes are lacking.
 */
#include "lib/font_record.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace fontrecord;

TEST(FontRecordTest, FileBytesBecomeARecordByTheirLength) {
  struct Case {
    const char* name;
    size_t length;
    std::string header;  // what the record starts with before the file's bytes
  } cases[] = {
      {"empty: a raw table of no rows", 0, std::string("\x00\x08\x01", 3)},
      {"one row of 256 glyphs", 256, std::string("\x01\x08\x01", 3)},
      {"31 rows, the longest raw table read", 31 * 256, std::string("\x1f\x08\x01", 3)},
      {"a header and 3 rows", kMinDrawnBytes, ""},
      {"the read limit is no raw table", static_cast<size_t>(kMaxFileBytes), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes(c.length, '\x5a');
    EXPECT_EQ(FromFileBytes(bytes), c.header + bytes);
  }
}

TEST(FontRecordTest, ViewReadsHeaderAndRowsAndToleratesARecordCutShort) {
  std::string record = FromFileBytes(std::string(2 * 256, '\0'));  // 2 rows
  // Row 1 of glyph 65 lies at 3 + 2 * 65 + 1 = 134. Row 0 stays zero, so a wrong stride would
  // show.
  record[3 + 2 * 'A' + 1] = '\x81';
  const View view(record);
  EXPECT_EQ(view.Height(), 2);
  EXPECT_EQ(view.Width(), 8);
  EXPECT_EQ(view.Spacing(), 1);
  EXPECT_EQ(view.Row('A', 1), 0x81);
  EXPECT_EQ(view.Row('A', 0), 0);

  const std::string cut("\x05\x08", 2);  // promises 5 rows, lacks the spacing
  const View shortView(cut);
  EXPECT_EQ(shortView.Height(), 5);
  // A header field past the end reads as -1, whereas a glyph row past the end reads as 0, a blank
  // row.
  EXPECT_EQ(shortView.Spacing(), -1);
  EXPECT_EQ(shortView.Row(255, 4), 0);
  EXPECT_EQ(View(std::string()).Height(), -1);
}

}  // namespace
