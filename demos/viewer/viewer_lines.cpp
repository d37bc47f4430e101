// Reading the viewer's text file, and its lines of 80 characters.
#include "demos/viewer/viewer_lines.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "machine/dosfs.h"

namespace {

constexpr size_t kLineWidth = 80;  // 80 glyphs of 8 pixels fill a pixel row

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

}  // namespace

ViewerText::ViewerText(std::string bytes) : bytes_(std::move(bytes)) {
  size_t offset = 0;
  // A line end as the last byte brings the offset to the size, so no empty line follows it. The
  // INT_MAX test keeps the count from overflowing.
  while (offset < bytes_.size() && lineCount_ < INT_MAX) {
    // Tested before the count goes up, so the marks fall on indexes 0, 64, 128 and so on.
    if (lineCount_ % kLinesPerMark == 0) marks_.push_back(offset);
    ++lineCount_;
    offset = NextLine(offset);
  }
}

size_t ViewerText::NextLine(size_t offset) const {
  const auto end = std::find_if(bytes_.begin() + std::ptrdiff_t(offset), bytes_.end(), IsLineEnd);
  offset = size_t(end - bytes_.begin());
  if (offset == bytes_.size()) return offset;
  // Steps onto the LF of a CR LF pair, which would otherwise count as a second, empty line.
  if (bytes_[offset] == '\r' && offset + 1 < bytes_.size() && bytes_[offset + 1] == '\n') ++offset;
  return offset + 1;
}

std::string ViewerText::Line(int n) const {
  if (n < 1 || n > lineCount_) return {};
  const int index = n - 1;
  size_t offset = marks_[size_t(index / kLinesPerMark)];
  for (int skip = index % kLinesPerMark; skip > 0; --skip) offset = NextLine(offset);
  std::string line;
  line.reserve(kLineWidth);
  while (offset < bytes_.size() && line.size() < kLineWidth && !IsLineEnd(bytes_[offset])) line += bytes_[offset++];
  line.resize(kLineWidth, ' ');
  return line;
}

std::optional<ViewerText> ReadViewerText(const std::string& fileName) {
  const long length = machine::FileLength(fileName);
  if (length < 0) return std::nullopt;
  std::optional<std::string> bytes = machine::ReadFileBytes(fileName, 0, length);
  if (!bytes) return std::nullopt;
  return ViewerText(std::move(*bytes));
}
