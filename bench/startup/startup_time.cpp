// Time from starting a program (just before its exec) to the first picture
// of the PC that the window host presents, over repeated runs. The program
// runs with the window host and the preloaded first_frame_shim, which reports
// the moment of that present through a pipe and ends the program. Needs a
// display (bench/run_all.sh starts Xvfb).
//
//   startup_time PROGRAM [RUNS]     prints the median, the least and the most
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

long long MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// One start: milliseconds to the first frame, or a negative number.
double OneStart(const std::string& program, const fs::path& dir) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("GLYPHRA_", 0) != 0 && entry.rfind("LD_PRELOAD=", 0) != 0) env.push_back(entry);
  }
  env.push_back("GLYPHRA_HOST=window");
  env.push_back("GLYPHRA_FIRST_FRAME_FD=" + std::to_string(fds[1]));
  env.push_back(std::string("LD_PRELOAD=") + GLYPHRA_FIRST_FRAME_SHIM);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string arg0 = program;
  char* argv[] = {arg0.data(), nullptr};

  const fs::path here = fs::current_path();
  fs::current_path(dir);
  pid_t pid = 0;
  const long long start = MonotonicNs();
  const int spawned = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data());
  fs::current_path(here);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return -1;
  }
  std::string line;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 10000) > 0) {
    char buffer[64];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, size_t(n));
  }
  close(fds[0]);
  kill(pid, SIGTERM);  // still running only when no frame came
  int status = 0;
  waitpid(pid, &status, 0);
  if (line.empty()) return -1;
  return double(std::atoll(line.c_str()) - start) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: startup_time PROGRAM [RUNS]\n");
    return 2;
  }
  const std::string program = fs::absolute(argv[1]).string();
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
  // The programs find the kit's fonts in their directory, as in a fresh copy.
  const fs::path dir = fs::temp_directory_path() / ("glyphra-startup-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::error_code ignored;
  fs::copy(fs::path(GLYPHRA_SOURCE_DIR) / "FONTS", dir, fs::copy_options::recursive, ignored);

  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double ms = OneStart(program, dir);
    if (ms < 0) {
      std::fprintf(stderr, "startup_time: %s presented no frame (it ended, or none came within 10 s)\n", program.c_str());
      fs::remove_all(dir, ignored);
      return 1;
    }
    times.push_back(ms);
  }
  fs::remove_all(dir, ignored);
  std::sort(times.begin(), times.end());
  std::printf("startup %s: first frame after median %.1f ms (least %.1f, most %.1f, %d runs)\n",
              fs::path(program).filename().c_str(), times[times.size() / 2], times.front(), times.back(), runs);
  return 0;
}
