// The viewer's text store: which bytes make which line, across the noted
// line starts, for every kind of line end.
#include "demos/viewer/viewer_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Padded(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

TEST(ViewerText, LineEndsAndLastLines) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a", {"a"}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"a\n\r\n\r", {"a", "", ""}},
      {"\r\r\n\n", {"", "", ""}},
      {std::string(200, 'x') + "\nend\n", {std::string(80, 'x'), "end"}},
      {std::string("nul\0tab\t", 8) + "\n", {std::string("nul\0tab\t", 8)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const ViewerText text(c.bytes);
    ASSERT_EQ(text.LineCount(), int(c.lines.size()));
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(text.Line(int(i) + 1), Padded(c.lines[i]));
    EXPECT_EQ(text.Line(0), "");
    EXPECT_EQ(text.Line(text.LineCount() + 1), "");
  }
}

// 200 numbered lines with all three line ends: each line found from the
// noted start before it.
TEST(ViewerText, EveryLineIsFoundAcrossTheNotedStarts) {
  std::string bytes;
  const char* const ends[] = {"\n", "\r\n", "\r"};
  for (int n = 1; n <= 200; ++n) bytes += "line " + std::to_string(n) + ends[n % 3];
  const ViewerText text(bytes);
  ASSERT_EQ(text.LineCount(), 200);
  for (int n = 1; n <= 200; ++n) EXPECT_EQ(text.Line(n), Padded("line " + std::to_string(n))) << n;
}

}  // namespace
