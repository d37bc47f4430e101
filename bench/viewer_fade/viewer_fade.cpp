// Frames the window host presents while demo-viewer cross-fades between two
// pages (64 steps of 5 ms). Run under a display (Xvfb: bench/viewer_fade/run.sh).
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "demos/viewer/demo_viewer.h"
#include "hosts/hosts.h"
#include "machine/input.h"
#include "machine/pc.h"
#include "machine/video.h"

namespace {

long presentCount = 0;

}  // namespace

// Counts every picture the window host hands to SDL, then passes it on.
extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  ++presentCount;
  if (real != nullptr) real(renderer);
}

// The same where the window host draws into the window's own pixels.
extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  using Update = int (*)(SDL_Window*, const SDL_Rect*, int);
  static const auto real = reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
  ++presentCount;
  return real != nullptr ? real(window, rects, count) : -1;
}

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFades = 10;

// The window host with the keys of the benchmark: End and Home in turn (each
// a jump, so a cross-fade), then Esc. Notes the presents at every key wait.
class FadeBenchHost : public machine::Host {
 public:
  explicit FadeBenchHost(machine::Host& window) : window_(window) {}

  void Poll(machine::PollReason reason) override {
    window_.Poll(reason);
    if (reason != machine::PollReason::KeyboardPoll || machine::KeysWaiting() > 0) return;
    presentsAtKeyWait.push_back(presentCount);
    timeAtKeyWait.push_back(Clock::now());
    const int keysGiven = static_cast<int>(presentsAtKeyWait.size()) - 1;
    if (keysGiven < kFades) {
      machine::PushKey(std::string("\0", 1) + (keysGiven % 2 == 0 ? '\x4F' : '\x47'));
    } else {
      machine::PushKey("\x1B");
    }
  }
  void Wait(uint32_t microseconds) override { window_.Wait(microseconds); }
  double SecondsSinceMidnight() override { return window_.SecondsSinceMidnight(); }
  void ModeChanged() override { window_.ModeChanged(); }
  void CharSetLoaded() override { window_.CharSetLoaded(); }
  void ProgramEnded() override { window_.ProgramEnded(); }

  std::vector<long> presentsAtKeyWait;
  std::vector<Clock::time_point> timeAtKeyWait;

 private:
  machine::Host& window_;
};

void CopyBytes(const std::string& bytes, const fs::path& to) {
  std::ofstream(to, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main() {
  // The kit's NORM16.FNT and sample text when they are there, else the ROM
  // font and numbered lines: the fade does not depend on either.
  const fs::path source = GLYPHRA_SOURCE_DIR;
  const fs::path dir = fs::temp_directory_path() / ("glyphra_viewer_fade_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string font = ReadAll(source / "FONTS" / "NORM16.FNT");
  if (font.empty()) font.assign(reinterpret_cast<const char*>(machine::RomFont8x16()), 4096);
  CopyBytes(font, dir / "NORM16.FNT");
  std::string text = ReadAll(source / "demos" / "Beispi08.Bas");
  if (text.empty()) {
    for (int n = 1; n <= 100; ++n) text += "Zeile " + std::to_string(n) + "\r\n";
  }
  CopyBytes(text, dir / "TEXT.TXT");

  std::string error;
  std::unique_ptr<machine::Host> window = machine::MakeWindowHost("demo-viewer", error);
  if (!window) {
    std::fprintf(stderr, "viewer_fade: %s\n", error.c_str());
    fs::remove_all(dir);
    return 2;
  }
  FadeBenchHost host(*window);
  machine::PcConfig config;
  config.commandLine = "TEXT.TXT";
  config.currentDirectory = dir;
  const int exitCode = machine::RunProgram(host, config, RunDemoViewer);
  fs::remove_all(dir);
  if (exitCode != 0 || host.presentsAtKeyWait.size() != kFades + 1) {
    std::fprintf(stderr, "viewer_fade: demo-viewer ended with %d after %zu key waits\n", exitCode,
                 host.presentsAtKeyWait.size());
    return 1;
  }

  // Key wait i+1 follows the fade that key i started.
  long least = 64, total = 0;
  double totalMs = 0;
  for (int i = 0; i < kFades; ++i) {
    const long frames = host.presentsAtKeyWait[i + 1] - host.presentsAtKeyWait[i];
    least = std::min(least, frames);
    total += frames;
    totalMs += std::chrono::duration<double, std::milli>(host.timeAtKeyWait[i + 1] - host.timeAtKeyWait[i]).count();
  }
  std::printf("viewer_fade: frames presented during one fade: min %ld, mean %.1f of 64 (target >= 50)\n",
              least, double(total) / kFades);
  std::printf("viewer_fade: one fade took %.0f ms on average (64 x 5 ms = 320 ms)\n", totalMs / kFades);
  return 0;
}
