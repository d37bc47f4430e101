// A text file of arbitrary bytes read as demo-viewer reads it, checked line by
// line, then its first page drawn with the viewer's plane writer in an 8x16
// font.
#include <cstdint>
#include <string>
#include <vector>

#include "demos/viewer/demo_viewer.h"
#include "demos/viewer/viewer_lines.h"
#include "fuzz/fuzz_support.h"
#include "machine/pc.h"
#include "machine/video.h"

namespace {

// The lines a file of these bytes holds: CR LF, LF and CR each end one; a
// last line without an end counts too. Each is padded or cut to 80.
std::vector<std::string> ExpectedLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    if (bytes[i] == '\r' || bytes[i] == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += bytes[i];
    }
  }
  if (!line.empty()) lines.push_back(line);
  for (std::string& each : lines) each.resize(80, ' ');
  return lines;
}

std::string PatternFont() {
  std::string font{16, 8, 1};
  for (int i = 0; i < 4096; ++i) font += static_cast<char>(i * 37 + 11);
  return font;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::QuietHost host;
  static const std::string font = PatternFont();
  static const bool ready = [] {
    machine::AttachHost(&host);
    machine::SetVideoMode(0x12);
    return true;
  }();
  (void)ready;
  fuzz::FreshScratch();

  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::WriteHostFile("TEXT.BAS", bytes);
  const auto text = ReadViewerText("Text.Bas");
  fuzz::Check(text.has_value());
  const std::vector<std::string> expected = ExpectedLines(bytes);
  fuzz::Check(text->LineCount() == static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) fuzz::Check(text->Line(static_cast<int>(i) + 1) == expected[i]);
  fuzz::Check(text->Line(0).empty() && text->Line(text->LineCount() + 1).empty());

  for (int i = 0; i < 30 && i < text->LineCount(); ++i) DrawPlaneText(0, 16 * i, text->Line(i + 1), font);
  return 0;
}
