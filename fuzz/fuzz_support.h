#pragma once
// What the fuzz targets share: a scratch directory that the PC sees as its
// current directory, emptied before every input, and a host on which no time
// passes and no input arrives.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "machine/dosfs.h"
#include "machine/host.h"

namespace fuzz {

namespace fs = std::filesystem;

// This process's scratch directory under the temp directory, removed at exit.
inline const fs::path& ScratchDir() {
  static const fs::path* dir = [] {
    auto* path = new fs::path(fs::temp_directory_path() / ("glyphra-fuzz-" + std::to_string(::getpid())));
    fs::remove_all(*path);
    fs::create_directories(*path);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(ScratchDir(), ignored);
    });
    return path;
  }();
  return *dir;
}

// Empties the scratch directory and makes it the PC's current directory.
inline void FreshScratch() {
  for (const auto& entry : fs::directory_iterator(ScratchDir())) fs::remove_all(entry.path());
  machine::SetCurrentDirectory(ScratchDir());
}

inline void WriteHostFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(ScratchDir() / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The run is wrong in a way no sanitizer sees: stop so libFuzzer keeps the input.
inline void Check(bool ok) {
  if (!ok) __builtin_trap();
}

class QuietHost : public machine::Host {
 public:
  void Poll(machine::PollReason) override {}
  void Wait(uint32_t) override {}
  double SecondsSinceMidnight() override { return 36000.0; }
};

}  // namespace fuzz
