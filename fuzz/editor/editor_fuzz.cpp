// One font file of arbitrary bytes, and an editor session on it driven by
// keys: editing (with the font-wide keys, the glyph editor and a save under a
// new name), converting to each type with arbitrary answers, testing with
// typed text, comparing it with itself. Nothing may crash or hang, the
// source stays as it was unless the session saved over it (Enter at the copy
// prompt edits in place), no temporary file stays behind, and every font the
// session writes is whole: its length fits its header or its rows.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "editor/editor.h"
#include "editor/recovery.h"
#include "fuzz/fuzz_support.h"
#include "machine/input.h"
#include "machine/pc.h"

namespace {

namespace fs = std::filesystem;

// Hands the session's keys to the PC one at a time, whenever its buffer is
// empty, and switches the PC off once the keys are used up or a loop stops
// reading them: on this host no time passes and no mouse moves.
class KeyFeeder : public machine::Host {
 public:
  explicit KeyFeeder(std::deque<std::string> keys) : keys_(std::move(keys)) {}

  void Poll(machine::PollReason) override {
    if (machine::KeysWaiting() == 0 && !keys_.empty()) {
      machine::PushKey(keys_.front());
      keys_.pop_front();
      pollsSinceKey_ = 0;
    } else if (++pollsSinceKey_ > 20000) {
      throw machine::PowerOff(3, "keys used up");
    }
  }
  void Wait(uint32_t) override {}
  double SecondsSinceMidnight() override { return 36000.0; }

 private:
  std::deque<std::string> keys_;
  long pollsSinceKey_ = 0;
};

const std::string kEnter = "\r", kEsc = "\x1b", kBackspace = "\b";
const std::string kF2("\0\x3C", 2), kF3("\0\x3D", 2), kF4("\0\x3E", 2), kF5("\0\x3F", 2), kF10("\0\x44", 2);
const std::string kDel("\0\x53", 2), kDown("\0\x50", 2), kEnd("\0\x4F", 2);

void Type(std::deque<std::string>& keys, const std::string& text) {
  for (char c : text) keys.emplace_back(1, c);
}

// Short answers of digits and a few other characters, as a person might type.
// No 7: reaching the menu, it would delete a font when asked to.
std::string Answer(FuzzedDataProvider& input) {
  static const char kChars[] = "012345689.-+ aE,";
  std::string text;
  const int length = input.ConsumeIntegralInRange(0, 4);
  for (int i = 0; i < length; ++i) text += kChars[input.ConsumeIntegralInRange<size_t>(0, sizeof kChars - 2)];
  return text;
}

// Keys for the editing screen and the glyph editor.
std::string EditKey(FuzzedDataProvider& input) {
  static const std::string kKeys[] = {kF3, kF4, kF5, kDel, "a", "\x07", "\xFF", kEnter, kEsc, kF2, kF10, "z"};
  return kKeys[input.ConsumeIntegralInRange<size_t>(0, std::size(kKeys) - 1)];
}

std::deque<std::string> Session(FuzzedDataProvider& input) {
  std::deque<std::string> keys;
  const int actions = input.ConsumeIntegralInRange(1, 4);
  for (int a = 0; a < actions; ++a) {
    switch (input.ConsumeIntegralInRange(0, 3)) {
      case 0:  // edit under a new name
        Type(keys, "3");
        keys.push_back(kEnter);
        Type(keys, "COPY");
        keys.push_back(kEnter);
        for (int i = input.ConsumeIntegralInRange(0, 8); i > 0; --i) keys.push_back(EditKey(input));
        keys.push_back(input.ConsumeBool() ? kF2 : kEsc);
        break;
      case 1: {  // convert
        static const char* const kTargets[] = {"OUT.FNT", "out.gl1", "OUT.GL2", "OUT", "o.fnt.gl2"};
        Type(keys, "4");
        keys.push_back(input.ConsumeBool() ? kEnter : kEnd);
        keys.push_back(kEnter);
        Type(keys, kTargets[input.ConsumeIntegralInRange<size_t>(0, std::size(kTargets) - 1)]);
        keys.push_back(kEnter);
        if (input.ConsumeBool()) Type(keys, "j");  // an existing target
        for (int i = 0; i < 3; ++i) {
          Type(keys, Answer(input));
          keys.push_back(kEnter);
        }
        break;
      }
      case 2:  // test with typed text
        Type(keys, "5");
        keys.push_back(kEnter);
        for (int i = input.ConsumeIntegralInRange(0, 6); i > 0; --i) {
          static const std::string kKeys[] = {"A", "g", " ", "\x84", kBackspace, kF5};
          keys.push_back(kKeys[input.ConsumeIntegralInRange<size_t>(0, std::size(kKeys) - 1)]);
        }
        keys.push_back(kEsc);
        break;
      default:  // compare with itself (or the next in the list)
        Type(keys, "6");
        keys.push_back(kEnter);
        if (input.ConsumeBool()) keys.push_back(kDown);
        keys.push_back(kEnter);
        keys.push_back(kEsc);
        break;
    }
    keys.push_back(kEsc);  // out of whatever message waits for a key
  }
  Type(keys, "0");
  return keys;
}

std::string ReadHostFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return text;
}

// A font the session wrote: a raw FNT holds a glyph table of 1 to 31 rows,
// a GL1 or GL2 a header and a table of the header's height. (A conversion
// keeps a source's height up to the 31 rows a font file can hold.)
bool Whole(const std::string& name, const std::string& bytes) {
  constexpr size_t kMaxRows = 31;
  const std::string upper = Upper(name);
  if (upper.size() >= 3 && upper.compare(upper.size() - 3, 3, "FNT") == 0) {
    return !bytes.empty() && bytes.size() % 256 == 0 && bytes.size() / 256 <= kMaxRows;
  }
  if (bytes.size() < 3) return false;
  const size_t height = static_cast<uint8_t>(bytes[0]);
  return height >= 1 && height <= kMaxRows && bytes.size() == 3 + 256 * height;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshScratch();
  FuzzedDataProvider input(data, size);
  static const char* const kSources[] = {"F.FNT", "F.GL1", "F.GL2", "f.gl2"};
  const std::string source = kSources[input.ConsumeIntegralInRange<size_t>(0, std::size(kSources) - 1)];
  const std::string bytes = input.ConsumeRandomLengthString(9000);
  fuzz::WriteHostFile(source, bytes);

  KeyFeeder host(Session(input));
  machine::PcConfig config;
  config.currentDirectory = fuzz::ScratchDir();
  machine::RunProgram(host, config, [] { return RunEditor(); });

  fuzz::Check(fs::exists(fuzz::ScratchDir() / source));
  for (const auto& entry : fs::directory_iterator(fuzz::ScratchDir())) {
    const std::string name = entry.path().filename().string();
    // No temporary file left (".NAME.glyphra-N.tmp"; a typed name may start with a dot too).
    fuzz::Check(!(name[0] == '.' && name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0));
    const std::string written = ReadHostFile(entry.path());
    if (name == source && written == bytes) continue;
    // A session the keys left with changes keeps a recovery copy, which the next start reads.
    if (name.rfind(".glyphra-recovery-", 0) == 0) {
      fuzz::Check(ed::recovery::Decode(written).has_value());
      continue;
    }
    fuzz::Check(entry.is_regular_file() && Whole(name, written));
  }
  return 0;
}
