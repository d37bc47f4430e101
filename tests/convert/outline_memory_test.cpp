// Damaged outline fonts (made by crafted_outline_fonts.py with fontTools) are
// refused at their first glyph too large for the kit, before it is drawn: the
// converter's peak memory, as the kernel counts it for the finished process,
// stays under 64 MB for any of them at any size.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/convert/test_files.h"

namespace {

using namespace convert_test;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr long kLimitKiB = 64 * 1024;

// The Python that has fontTools: Debian's, also where another one comes first on PATH.
std::string Python() { return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

struct Measured {
  int exitCode = -1;
  std::string output;
  long peakKiB = 0;  // the process's largest resident size
};

// Runs the converter in `dir` with `args`, its standard error caught.
Measured RunConverter(const fs::path& dir, const std::vector<std::string>& args) {
  Measured result;
  const fs::path errors = dir / "errors.txt";
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    if (std::freopen(errors.c_str(), "w", stderr) == nullptr) ::_exit(127);
    std::vector<char*> argv{const_cast<char*>(kConverter.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child > 0 && ::wait4(child, &status, 0, &usage) == child) {
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.peakKiB = usage.ru_maxrss;
  }
  result.output = ReadFile(errors);
  return result;
}

TEST(OutlineMemory, DamagedOutlineFontsAreRefusedUnder64MB) {
  const fs::path dir = TempDir("outline_memory");
  const std::string make = Python() + " " + Quote(fs::path(GLYPHRA_SOURCE_DIR) / "tests/convert/crafted_outline_fonts.py") +
                           " " + Quote(dir);
  if (RunCommand(Python() + " -c 'import fontTools'").exitCode != 0) GTEST_SKIP() << "no fontTools (python3-fonttools)";
  const Result made = RunCommand(make);
  ASSERT_EQ(made.exitCode, 0) << made.output;

  fs::copy_file(kKitFonts / "KRAX16.FNT", dir / "KRAX16.FNT");
  const Measured small = RunConverter(dir, {"KRAX16.FNT", "small.psf"});
  ASSERT_EQ(small.exitCode, 0) << small.output;
  // A sanitized build's runtime needs memory of its own: the limit is on top of a small conversion's.
  const long limit = kSanitized ? small.peakKiB + kLimitKiB : kLimitKiB;

  struct Case {
    const char* font;
    const char* size;
    const char* says;
  };
  const Case cases[] = {
      {"upem16.ttf", "16", "die für U+0021 allein misst 203 x 1493 Pixel"},
      {"upem16.ttf", "255", "die für U+0021 allein misst 3235 x 23794 Pixel"},
      {"huge_boxes.ttf", "255", "die für U+0020 allein misst 3985 x 3984 Pixel"},
      {"huge_boxes.ttf", "16", "sind 250 x 250 Pixel groß"},  // within the limit: refused as too large for the kit
      {"many_glyphs.ttf", "255", "die für U+0020 allein misst 3985 x 3984 Pixel"},
      {"many_glyphs.ttf", "64", "reichen über mehr als 256 x 256 Pixel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.font) + " --size=" + c.size);
    const Measured run = RunConverter(dir, {std::string("--size=") + c.size, c.font, "out.psf"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    EXPECT_LT(run.peakKiB, limit) << "peak " << run.peakKiB << " KiB";
    EXPECT_FALSE(fs::exists(dir / "out.psf"));
  }
}

}  // namespace
