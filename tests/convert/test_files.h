#pragma once
// Files and commands for the converter's tests.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace convert_test {

namespace fs = std::filesystem;

inline const fs::path kKitFonts = fs::path(GLYPHRA_SOURCE_DIR) / "FONTS";
inline const fs::path kConverter = GLYPHRA_CONVERT_BINARY;

// The directory of this test process's files, removed when the process ends.
struct TempRoot {
  fs::path path = fs::temp_directory_path() / ("glyphra-convert-test-" + std::to_string(::getpid()));
  ~TempRoot() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};
inline TempRoot tempRoot;

// A fresh empty directory for one test.
inline fs::path TempDir(const std::string& name) {
  const fs::path dir = tempRoot.path / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

inline std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

struct Result {
  int exitCode = -1;
  std::string output;  // standard output and standard error together
};

// Runs a shell command line; its output comes back with the exit code.
inline Result RunCommand(const std::string& command) {
  Result result;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
  const int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline std::string Quote(const fs::path& file) { return "'" + file.string() + "'"; }

// Whether a program is on the PATH (the peer tools of the tests must be).
inline bool HaveTool(const std::string& name) { return RunCommand("command -v " + name).exitCode == 0; }

}  // namespace convert_test
