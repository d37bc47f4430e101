// A font file of arbitrary bytes through both loaders (the library's and the
// editor's), then drawn with both text renderers into the 320x200 buffer, with
// demo-browse's two drawers on the 640x480 screen and with demo-viewer's
// plane writer. The loaders' results are checked against the file rules.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "demos/browse/demo_browse.h"
#include "demos/viewer/demo_viewer.h"
#include "fuzz/fuzz_support.h"
#include "lib/editor/editor_lib.h"
#include "lib/font.h"
#include "lib/text.h"
#include "machine/dosfs.h"
#include "machine/pc.h"
#include "machine/video.h"

namespace {

constexpr size_t kReadLimit = 8174;

// What a loader must make of a non-empty file: a raw glyph table gets the
// header (height, 8, 1), anything else is the record itself.
std::string ExpectedRecord(const std::string& bytes) {
  const std::string data = bytes.substr(0, kReadLimit);
  if (data.size() % 256 != 0) return data;
  return std::string{static_cast<char>(data.size() / 256), 8, 1} + data;
}

void DrawEverywhere(int x, int y, int colour, const std::string& text, const std::string& font) {
  DrawText(x, y, colour, text, font);
  DrawTextProp(x, y, colour, text, font);
  PlotText(x, y, colour, text, font);
  PlotTextProp(x, y, colour, text, font);
  DrawPlaneText(x, y, text, font);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::QuietHost host;
  static const bool ready = [] {
    machine::AttachHost(&host);
    machine::SetVideoMode(0x12);  // the text renderers write the A000h buffer in any mode
    return true;
  }();
  (void)ready;
  fuzz::FreshScratch();

  FuzzedDataProvider input(data, size);
  static const char* const kExtensions[] = {".FNT", ".GL1", ".GL2"};
  const int kind = input.ConsumeIntegralInRange(0, 3);  // 3: a name without a dot
  const int x = input.ConsumeIntegral<int16_t>();
  const int y = input.ConsumeIntegral<int16_t>();
  const int colour = input.ConsumeIntegral<uint8_t>();
  const std::string text = input.ConsumeRandomLengthString(100);
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  const std::string hostName = std::string("F") + kExtensions[kind == 3 ? 1 : kind];
  fuzz::WriteHostFile(hostName, bytes);

  // The editor's loader first: it keeps the file, empty or not.
  const std::string edFont = ed::LoadFont(hostName);
  fuzz::Check(edFont == (bytes.empty() ? std::string{0, 8, 1} : ExpectedRecord(bytes)));
  fuzz::Check(machine::FileLength(hostName) == static_cast<long>(bytes.size()));

  std::string name = kind == 3 ? "F" : hostName;
  const std::string font = LoadFont(name);
  fuzz::Check(name == hostName);
  if (bytes.empty()) {
    fuzz::Check(font.empty() && machine::FileLength(hostName) == 0);  // an empty file is kept as it is
  } else {
    fuzz::Check(font == ExpectedRecord(bytes));
  }

  DrawEverywhere(x, y, colour, text, font);
  DrawEverywhere(x, y, colour, text, edFont);
  return 0;
}
