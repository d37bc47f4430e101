// Runs program functions headless in process, and the file helpers of the tests.
#include "tests/support/headless_run.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "base/cp437.h"
#include "hosts/headless/headless_host.h"
#include "machine/pc.h"

namespace fs = std::filesystem;

namespace {

// This process's directory for temporary test directories, removed at exit.
// Kept on the heap so that it outlives the exit handler that removes it.
const fs::path& TempRoot() {
  static const fs::path* root = [] {
    fs::path base = fs::temp_directory_path();
    if (const char* tmp = std::getenv("TEST_TMPDIR"); tmp != nullptr && *tmp != '\0') base = tmp;
    auto* dir = new fs::path(base / ("glyphra-test-" + std::to_string(::getpid())));
    // Clears what an earlier process with the same id may have left behind, so the tests start
    // from an empty root.
    fs::remove_all(*dir);
    fs::create_directories(*dir);
    std::atexit([] {
      std::error_code ignored;
      // The overload with an error code does not throw on a failed removal; an exception leaving
      // an exit handler would terminate the process.
      fs::remove_all(TempRoot(), ignored);
    });
    return dir;
  }();
  return *root;
}

}  // namespace

HeadlessRun RunHeadless(int (*program)(), const std::string& script, const fs::path& dir,
                        const HeadlessOptions& options) {
  HeadlessRun run;
  machine::HeadlessSettings settings;
  settings.snapshotDir = dir;
  // The callback appends to run by reference. Since run is declared before host, it is destroyed
  // after it.
  settings.report = [&run](const std::string& line) { run.stderrText += line + "\n"; };
  std::string error;
  std::unique_ptr<machine::HeadlessHost> host = machine::MakeHeadlessHostFromText(script, settings, error);
  if (!host) {
    run.stderrText += error + "\n";
    run.exitCode = 2;
    return run;
  }
  machine::PcConfig config;
  config.mouseInstalled = options.mouse;
  config.commandLine = machine::Cp437(options.commandLine);
  config.currentDirectory = dir;
  run.exitCode = machine::RunProgram(*host, config, program);
  // A failed snapshot only replaces a success: exit code 0 becomes 2, while a program's own 1
  // stays 1.
  if (host->SnapshotFailed() && run.exitCode == 0) run.exitCode = 2;
  return run;
}

fs::path MakeTempDir(const std::string& name) {
  static int serial = 0;
  // The serial keeps repeated names apart: if the first two calls both pass "a", they get "a-1"
  // and "a-2".
  fs::path dir = TempRoot() / (name + "-" + std::to_string(++serial));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened and an empty one both give "", so a caller cannot tell them apart
  // from the result.
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}
