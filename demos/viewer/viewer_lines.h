#pragma once
// The viewer's text file as screen lines. The file's bytes are kept as read,
// and a line is found by its offset into them: every 64th line's start is
// noted, the lines between are found from it. So a file costs little more
// memory than its own size, however many (or however short) its lines are.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class ViewerText {
 public:
  // The text of `bytes` (CR LF, LF or CR ends a line; a last line without an
  // end counts when it is not empty).
  explicit ViewerText(std::string bytes);

  int LineCount() const { return lineCount_; }
  // File line n (1-based), padded with blanks or cut to exactly 80
  // characters; empty past the end of the file.
  std::string Line(int n) const;

 private:
  static constexpr int kLinesPerMark = 64;
  // The offset just past the line end at or after `offset`.
  size_t NextLine(size_t offset) const;

  std::string bytes_;
  std::vector<size_t> marks_;  // the offset of lines 1, 65, 129, ...
  int lineCount_ = 0;
};

// The text file `fileName` through the DOS layer; nullopt when it cannot be
// read. Throws std::bad_alloc when it does not fit into memory.
std::optional<ViewerText> ReadViewerText(const std::string& fileName);
