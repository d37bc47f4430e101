// Peak resident memory of demo-viewer and of the script reader for inputs of
// 1 MB and 10 MB, against a run with an input of a few bytes: the growth per
// input byte. Each run is the real program under the headless host, in a
// child process whose peak the kernel reports (wait4).
//
//   memory_per_byte DEMO_VIEWER DEMO_SHAPES NORM16_FNT
//
// Inputs, the worst cases for each: for the viewer a text of empty lines
// (one byte a line); for the script reader one `type` line of that many
// characters (one key a character).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Peak resident memory in KiB of `program` run in `dir` with the headless
// host, the script `script` and one command-line argument (or none); -1 when
// it does not end normally.
long PeakKiB(const std::string& program, const fs::path& dir, const fs::path& script, const char* argument) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("GLYPHRA_HOST", "headless", 1);
    setenv("GLYPHRA_SCRIPT", script.c_str(), 1);
    std::freopen("/dev/null", "w", stdout);
    if (argument != nullptr) {
      execl(program.c_str(), program.c_str(), argument, static_cast<char*>(nullptr));
    } else {
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)) return -1;
  if (WEXITSTATUS(status) != 0) std::fprintf(stderr, "memory_per_byte: %s ended with %d\n", program.c_str(), WEXITSTATUS(status));
  return usage.ru_maxrss;
}

void Report(const char* what, long baseKiB, long peakKiB, size_t inputBytes) {
  const double perByte = double(peakKiB - baseKiB) * 1024.0 / double(inputBytes);
  std::printf("%-38s %6.1f MB input: peak %8.1f MiB (%+8.1f MiB over a tiny input), %5.2f bytes per input byte\n", what,
              double(inputBytes) / 1e6, peakKiB / 1024.0, (peakKiB - baseKiB) / 1024.0, perByte);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: memory_per_byte DEMO_VIEWER DEMO_SHAPES NORM16_FNT\n");
    return 2;
  }
  const std::string viewer = fs::absolute(argv[1]).string(), shapes = fs::absolute(argv[2]).string();
  const fs::path dir = fs::temp_directory_path() / ("glyphra_memory_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::copy_file(argv[3], dir / "NORM16.FNT", fs::copy_options::overwrite_existing);
  Write(dir / "esc.txt", "key Esc\n");

  Write(dir / "tiny.txt", "\n\n\n");
  const long viewerBase = PeakKiB(viewer, dir, dir / "esc.txt", "tiny.txt");
  Write(dir / "type.txt", "type xyz\n");
  const long scriptBase = PeakKiB(shapes, dir, dir / "type.txt", nullptr);
  if (viewerBase < 0 || scriptBase < 0) return 1;

  for (size_t bytes : {size_t(1000000), size_t(10000000)}) {
    Write(dir / "lines.txt", std::string(bytes, '\n'));
    Report("demo-viewer, a text of empty lines", viewerBase, PeakKiB(viewer, dir, dir / "esc.txt", "lines.txt"), bytes);
    Write(dir / "type.txt", "type " + std::string(bytes, 'x') + "\n");
    Report("script reader, one type line", scriptBase, PeakKiB(shapes, dir, dir / "type.txt", nullptr), bytes);
  }
  fs::remove_all(dir);
  return 0;
}
