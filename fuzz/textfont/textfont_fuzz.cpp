// A font file of arbitrary bytes through LoadTextFont, once directly and once
// as the textfont program's command line. Only a whole character set (256 x
// 1..32 rows after the header rule) may reach the character generator, and
// then byte for byte; every other file leaves the ROM set in place.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "machine/pc.h"
#include "machine/video.h"
#include "textmode/textfont.h"
#include "textmode/textmode.h"

namespace {

// The character set the file must give, or none.
bool ExpectedSet(const std::string& bytes, std::vector<uint8_t>& set) {
  const size_t offset = bytes.size() % 256 == 0 ? 0 : 3;
  if (bytes.size() <= offset) return false;
  const size_t length = bytes.size() - offset;
  if (length % 256 != 0 || length / 256 > 32) return false;
  set.assign(bytes.begin() + static_cast<long>(offset), bytes.end());
  return true;
}

void CheckCharacterSet(bool loaded, const std::vector<uint8_t>& expected) {
  const machine::Vga& vga = machine::GetVga();
  if (loaded) {
    fuzz::Check(vga.charHeight == static_cast<int>(expected.size() / 256) && vga.charGen == expected);
    fuzz::Check(vga.textRows == 400 / vga.charHeight);
  } else {
    const uint8_t* rom = machine::RomFont8x16();
    fuzz::Check(vga.charHeight == 16 && vga.charGen == std::vector<uint8_t>(rom, rom + 4096));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::QuietHost host;
  fuzz::FreshScratch();

  FuzzedDataProvider input(data, size);
  static const char* const kNames[] = {"F.FNT", "F.GL1", "F"};  // "F" is completed to F.FNT
  const char* name = kNames[input.ConsumeIntegralInRange(0, 2)];
  const std::string bytes = input.ConsumeRemainingBytesAsString();
  const std::string hostName = std::string(name) == "F" ? "F.FNT" : name;
  fuzz::WriteHostFile(hostName, bytes);

  std::vector<uint8_t> expected;
  const bool whole = ExpectedSet(bytes, expected);

  machine::PcConfig config;
  config.currentDirectory = fuzz::ScratchDir();
  config.commandLine = name;
  const int exitCode = machine::RunProgram(host, config, [] { return RunTextfont(); });
  fuzz::Check((exitCode == 0) == whole);
  CheckCharacterSet(whole, expected);

  machine::ResetPc(config);
  std::string fileName = name;
  const TextFontResult result = LoadTextFont(fileName);
  fuzz::Check(fileName == hostName);
  fuzz::Check((result.status == TextFontStatus::Loaded) == whole);
  CheckCharacterSet(whole, expected);
  return 0;
}
