// A folder of up to four files of arbitrary bytes under font names (with
// blanks, non-ASCII letters, lower case, and a directory among them): each
// file's header as the font list reads it, checked against the file, then the
// whole font list with up to 14 cursor keys and Enter.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/font_header.h"
#include "fuzz/fuzz_support.h"
#include "machine/input.h"
#include "machine/pc.h"

namespace {

struct Name {
  const char* host;  // UTF-8
  const char* dos;   // as the directory search gives it
};
const Name kNames[] = {
    {"A.FNT", "A.FNT"}, {"b.gl1", "B.GL1"}, {"C.GL2", "C.GL2"}, {"D E.GL1", "D E.GL1"}, {"\xC3\x84.GL2", "\x8E.GL2"}, {"LONGNAME.FNT", "LONGNAME.FNT"}, {"N.FNT2", ""},  // no font name
};

std::array<int, 3> ExpectedHeader(const std::string& dosName, const std::string& bytes) {
  if (dosName.find(".FNT") != std::string::npos) return {static_cast<int>(bytes.size() / 256), 8, 1};
  std::array<int, 3> values{};
  for (size_t i = 0; i < 3 && i < bytes.size(); ++i) values[i] = static_cast<uint8_t>(bytes[i]);
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::QuietHost host;
  machine::AttachHost(&host);
  fuzz::FreshScratch();
  machine::PcConfig config;
  config.currentDirectory = fuzz::ScratchDir();
  machine::ResetPc(config);

  FuzzedDataProvider input(data, size);
  if (input.ConsumeBool()) std::filesystem::create_directory(fuzz::ScratchDir() / "Z.GL1");  // not listed
  std::vector<std::string> listed;
  const int files = input.ConsumeIntegralInRange(0, 4);
  for (int i = 0; i < files; ++i) {
    const Name& name = kNames[input.ConsumeIntegralInRange<size_t>(0, std::size(kNames) - 1)];
    const std::string bytes = input.ConsumeRandomLengthString(9000);
    fuzz::WriteHostFile(name.host, bytes);
    if (*name.dos == '\0') continue;
    fuzz::Check(ed::ReadFontHeader(name.dos) == ExpectedHeader(name.dos, bytes));
    listed.push_back(name.dos);
  }

  static const std::string kKeys[] = {
      // clang-format off
      std::string("\0\x48", 2), std::string("\0\x50", 2), std::string("\0\x47", 2), std::string("\0\x4F", 2),
      std::string("\0\x49", 2), std::string("\0\x51", 2), "x",                      std::string("\0\x3B", 2),
      // clang-format on
  };
  for (int i = 0; i < 14 && input.remaining_bytes() > 0; ++i) {
    machine::PushKey(kKeys[input.ConsumeIntegralInRange<size_t>(0, std::size(kKeys) - 1)]);
  }
  machine::PushKey(input.ConsumeBool() ? "\x1b" : "\r");

  const std::string chosen = ed::PickFont(ed::allFontsPattern);
  fuzz::Check(chosen.empty() || std::find(listed.begin(), listed.end(), chosen) != listed.end());
  machine::AttachHost(nullptr);
  return 0;
}
