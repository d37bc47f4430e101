// Reading the viewer's text file into lines of 80 characters.
#include "demos/viewer/viewer_lines.h"

#include "machine/dosfs.h"

namespace {

constexpr size_t kLineWidth = 80;  // 80 glyphs of 8 pixels fill a pixel row

}  // namespace

std::optional<std::vector<std::string>> ReadViewerLines(const std::string& fileName) {
  auto lines = machine::ReadTextLines(fileName);
  if (!lines) return std::nullopt;
  for (std::string& line : *lines) line.resize(kLineWidth, ' ');
  return lines;
}
