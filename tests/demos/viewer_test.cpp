#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "demos/viewer/demo_viewer.h"
#include "machine/host.h"
#include "machine/input.h"
#include "machine/pc.h"
#include "machine/video.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

// An FNT font whose every glyph row is the glyph's own code, so that a
// plane of the screen reads back as the text drawn into it.
std::string CodeFont(int height) {
  std::string font;
  for (int code = 0; code < 256; ++code) font.append(height, static_cast<char>(code));
  return font;
}

// "Zeile 007", "Zeile 1171".
std::string NumberedLine(int n) {
  std::string digits = std::to_string(n);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return "Zeile " + digits;
}

std::string NumberedText(int count) {
  std::string text;
  for (int n = 1; n <= count; ++n) text += NumberedLine(n) + "\r\n";
  return text;
}

std::string Padded(const std::string& line) {
  std::string padded = line;
  padded.resize(80, ' ');
  return padded;
}

// A temp dir with FONTS/NORM16.FNT beside work/, which holds TEXT.TXT.
fs::path MakeViewerDir(const std::string& name, const std::string& font, const std::string& text) {
  const fs::path root = MakeTempDir(name);
  fs::create_directories(root / "FONTS");
  fs::create_directories(root / "work");
  WriteBytes(root / "FONTS" / "NORM16.FNT", font);
  WriteBytes(root / "work" / "TEXT.TXT", text);
  return root / "work";
}

// Screen line i of plane p in a `pixels` snapshot (four-plane values).
std::string PixelLine(const std::string& pixels, int plane, int height, int i, int rowInLine = 0) {
  std::string line;
  const int y = height * i + rowInLine;
  for (int col = 0; col < 80; ++col) {
    int bits = 0;
    for (int k = 0; k < 8; ++k) {
      if ((pixels[y * 640 + col * 8 + k] >> plane) & 1) bits |= 0x80 >> k;
    }
    line += static_cast<char>(bits);
  }
  return line;
}

void ExpectLines(const std::string& pixels, int plane, int height, int firstLine, int count,
                 const std::string& what) {
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(PixelLine(pixels, plane, height, i), Padded(NumberedLine(firstLine + i)))
        << what << ", screen line " << i;
    EXPECT_EQ(PixelLine(pixels, plane, height, i, height - 1), Padded(NumberedLine(firstLine + i)))
        << what << ", screen line " << i << ", last row";
  }
}

// Plane p holds nothing from pixel row `fromRow` down.
void ExpectPlaneEmptyFrom(const std::string& pixels, int plane, int fromRow, const std::string& what) {
  for (int y = fromRow; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) ASSERT_EQ((pixels[y * 640 + x] >> plane) & 1, 0) << what << " y " << y;
  }
}

using Rgb = std::array<int, 3>;
Rgb Dac(const std::string& dac, int index) {
  return {static_cast<uint8_t>(dac[3 * index]), static_cast<uint8_t>(dac[3 * index + 1]),
          static_cast<uint8_t>(dac[3 * index + 2])};
}
const Rgb kBackground = {0, 0, 31};
const Rgb kText = {63, 63, 63};

TEST(DemoViewer, FadesInTheFirstPageAndScrollsWithEndHomeAndDown) {
  const fs::path work = MakeViewerDir("viewer_keys", CodeFont(16), NumberedText(100));
  const char* script =
      "pixels first.bin\n"
      "dac first.dac\n"
      "key End\n"
      "pixels end.bin\n"
      "dac end.dac\n"
      "key Home\n"
      "pixels home.bin\n"
      "key Down\n"
      "pixels down.bin\n"
      "dac down.dac\n"
      "key Esc\n";
  HeadlessOptions options;
  options.commandLine = "TEXT.TXT";
  const HeadlessRun run = RunHeadless(RunDemoViewer, script, work, options);
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;

  // First page in plane 1: background 4, text 6 (plane 2 set everywhere).
  const std::string first = ReadBytes(work / "first.bin");
  ASSERT_EQ(first.size(), 640u * 480u);
  ExpectLines(first, 1, 16, 1, 30, "first page");
  ExpectPlaneEmptyFrom(first, 0, 0, "first page, plane 0");
  for (char v : first) ASSERT_TRUE(v == 4 || v == 6) << int(v);
  const std::string firstDac = ReadBytes(work / "first.dac");
  ASSERT_EQ(firstDac.size(), 768u);
  EXPECT_EQ(Dac(firstDac, 4), kBackground);
  EXPECT_EQ(Dac(firstDac, 5), kBackground);
  EXPECT_EQ(Dac(firstDac, 6), kText);
  EXPECT_EQ(Dac(firstDac, 7), kText);

  // End: lines 71..100 faded in from plane 0, the old page kept in plane 1;
  // text in one page only gives 5 or 6, in both 7.
  const std::string end = ReadBytes(work / "end.bin");
  ExpectLines(end, 0, 16, 71, 30, "End");
  ExpectLines(end, 1, 16, 1, 30, "End, old page");
  bool seen[16] = {};
  for (char v : end) seen[static_cast<uint8_t>(v) & 15] = true;
  EXPECT_TRUE(seen[4] && seen[5] && seen[6] && seen[7]);
  const std::string endDac = ReadBytes(work / "end.dac");
  EXPECT_EQ(Dac(endDac, 5), kText);
  EXPECT_EQ(Dac(endDac, 6), kBackground);

  // Home: back to plane 1, redrawn there.
  ExpectLines(ReadBytes(work / "home.bin"), 1, 16, 1, 30, "Home");

  // Down: one line, redrawn in place in the visible plane 1.
  const std::string down = ReadBytes(work / "down.bin");
  ExpectLines(down, 1, 16, 2, 30, "Down");
  ExpectLines(down, 0, 16, 71, 30, "Down, hidden page");
  const std::string downDac = ReadBytes(work / "down.dac");
  EXPECT_EQ(Dac(downDac, 5), kBackground);
  EXPECT_EQ(Dac(downDac, 6), kText);
}

TEST(DemoViewer, ShowsAsManyLinesAsTheFontHeightAllowsAndEndsAtMaxTop) {
  struct Case {
    int height;
    int lineCount;
    int screenLines;  // 480 \ height
    int maxTop;       // lineCount - (screenLines - 1)
  };
  const std::vector<Case> cases = {
      {16, 100, 30, 71},
      {14, 100, 34, 67},
      {16, 1200, 30, 1171},  // every line of a long file
      {16, 20, 30, 1},
  };
  for (const Case& c : cases) {
    const std::string what = "height " + std::to_string(c.height) + ", " +
                             std::to_string(c.lineCount) + " lines";
    const fs::path work = MakeViewerDir("viewer_heights", CodeFont(c.height), NumberedText(c.lineCount));
    HeadlessOptions options;
    options.commandLine = "TEXT.TXT";
    const HeadlessRun run = RunHeadless(
        RunDemoViewer, "pixels first.bin\nkey End\npixels end.bin\nkey Esc\n", work, options);
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;

    const std::string first = ReadBytes(work / "first.bin");
    const int shown = std::min(c.screenLines, c.lineCount);
    ExpectLines(first, 1, c.height, 1, shown, what);
    // Rows below the last full line (or below the end of a short file) stay empty.
    ExpectPlaneEmptyFrom(first, 1, c.height * shown, what);

    // End jumps to maxTop; a file that fits the screen stays where it is.
    const std::string end = ReadBytes(work / "end.bin");
    const int plane = c.maxTop > 1 ? 0 : 1;
    ExpectLines(end, plane, c.height, c.maxTop, std::min(c.screenLines, c.lineCount - c.maxTop + 1), what);
  }
}

TEST(DemoViewer, DrawsControlBytesAsGlyphsAndCutsOrPadsLinesTo80) {
  // Line ends LF, CR LF and CR, a tab, a line of 100 characters, an empty line.
  const std::string longLine(60, 'x');
  const std::string text = "A\tB\r\n" + longLine + std::string(40, 'y') + "\n\rnext\r" + "last";
  const fs::path work = MakeViewerDir("viewer_lines", CodeFont(16), text);
  HeadlessOptions options;
  options.commandLine = "TEXT.TXT";
  const HeadlessRun run = RunHeadless(RunDemoViewer, "pixels first.bin\nkey Esc\n", work, options);
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;

  const std::string first = ReadBytes(work / "first.bin");
  EXPECT_EQ(PixelLine(first, 1, 16, 0), Padded("A\x09"
                                               "B"));
  EXPECT_EQ(PixelLine(first, 1, 16, 1), longLine + std::string(20, 'y'));
  EXPECT_EQ(PixelLine(first, 1, 16, 2), Padded(""));
  EXPECT_EQ(PixelLine(first, 1, 16, 3), Padded("next"));
  EXPECT_EQ(PixelLine(first, 1, 16, 4), Padded("last"));
  ExpectPlaneEmptyFrom(first, 1, 16 * 5, "after the last line");
}

TEST(DemoViewer, EndsWithAMessageBeforeAnyModeChange) {
  struct Case {
    const char* commandLine;
    std::string font;  // "" for no NORM16.FNT at all
    const char* message;
  };
  const std::vector<Case> cases = {
      {"TEXT.TXT", "", "File NORM16.FNT not found!"},
      {"TEXT.TXT", std::string(100, '\x01'), "File ..\\FONTS\\Norm16.Fnt holds no usable font height!"},
      {"FEHLT.TXT", CodeFont(16), "File FEHLT.TXT not found!"},
      // Two host files that differ only in letter case.
      {"Doppelt.txt", CodeFont(16), "File Doppelt.txt is ambiguous: more than one file has that name!"},
  };
  for (const Case& c : cases) {
    const fs::path root = MakeTempDir("viewer_errors");
    fs::create_directories(root / "FONTS");
    fs::create_directories(root / "work");
    if (!c.font.empty()) WriteBytes(root / "FONTS" / "NORM16.FNT", c.font);
    WriteBytes(root / "work" / "TEXT.TXT", NumberedText(3));
    WriteBytes(root / "work" / "doppelt.txt", NumberedText(3));
    WriteBytes(root / "work" / "DOPPELT.TXT", NumberedText(4));
    HeadlessOptions options;
    options.commandLine = c.commandLine;
    const HeadlessRun run = RunHeadless(RunDemoViewer, "text screen.txt\n", root / "work", options);
    EXPECT_EQ(run.exitCode, 1) << c.message;
    std::istringstream screen(ReadBytes(root / "work" / "screen.txt"));
    std::string row;
    std::getline(screen, row);
    while (!row.empty() && (row.back() == ' ' || row.back() == '\r')) row.pop_back();
    EXPECT_EQ(row, c.message);
    EXPECT_EQ(machine::GetVga().mode, 0x03) << c.message;
  }
}

// A host that hands out keys one at a time and records, at every key wait,
// how many waits the program made and what planes 0 and 1 hold, and at
// every wait the DAC registers 5 and 6.
class RecordingHost : public machine::Host {
 public:
  struct AtKeyWait {
    size_t waits;
    std::string plane0Top, plane1Top;  // screen line 0 of each plane
    bool plane0Empty;
  };
  struct AtWait {
    uint32_t microseconds;
    Rgb dac5, dac6;
  };

  explicit RecordingHost(std::vector<std::string> keys) : keys_(std::move(keys)) {}

  void Poll(machine::PollReason reason) override {
    if (reason != machine::PollReason::KeyboardPoll || machine::KeysWaiting() > 0) return;
    if (next_ == keys_.size()) throw machine::PowerOff(3, "keys used up");
    const auto& planes = machine::GetVga().planes;
    AtKeyWait state{waits.size(), std::string(planes[0].begin(), planes[0].begin() + 80),
                    std::string(planes[1].begin(), planes[1].begin() + 80), true};
    for (uint8_t b : planes[0]) state.plane0Empty = state.plane0Empty && b == 0;
    keyWaits.push_back(state);
    machine::PushKey(keys_[next_++]);
  }
  void Wait(uint32_t microseconds) override {
    const auto& dac = machine::GetVga().dac;
    waits.push_back({microseconds, {dac[5][0], dac[5][1], dac[5][2]}, {dac[6][0], dac[6][1], dac[6][2]}});
  }
  double SecondsSinceMidnight() override { return 36000.0; }

  std::vector<AtKeyWait> keyWaits;
  std::vector<AtWait> waits;

 private:
  std::vector<std::string> keys_;
  size_t next_ = 0;
};

const std::string kEsc = "\x1B";
const std::string kEnd = std::string("\0\x4F", 2);
const std::string kDown = std::string("\0\x50", 2);
const std::string kPgUp = std::string("\0\x49", 2);
const std::string kPgDn = std::string("\0\x51", 2);
const std::string kHome = std::string("\0\x47", 2);

int RunViewerWith(RecordingHost& host, const fs::path& work) {
  machine::PcConfig config;
  config.currentDirectory = work;
  config.commandLine = "TEXT.TXT";
  return machine::RunProgram(host, config, RunDemoViewer);
}

TEST(DemoViewer, CrossFadesIn64StepsOf5Milliseconds) {
  const fs::path work = MakeViewerDir("viewer_fade", CodeFont(16), NumberedText(100));
  RecordingHost host({kEnd, kEsc});
  EXPECT_EQ(RunViewerWith(host, work), 0);
  ASSERT_EQ(host.waits.size(), 128u);
  for (const auto& wait : host.waits) EXPECT_EQ(wait.microseconds, 5000u);

  // The new page's register fades from the background to the text colour,
  // the old page's the other way; 0..63 steps, components rounded.
  struct Step {
    int step;
    Rgb fadingIn, fadingOut;
  };
  const std::vector<Step> steps = {
      {0, {0, 0, 31}, {63, 63, 63}},
      {1, {1, 1, 32}, {62, 62, 62}},
      {32, {32, 32, 47}, {31, 31, 47}},
      {62, {62, 62, 62}, {1, 1, 32}},
      {63, {63, 63, 63}, {0, 0, 31}},
  };
  for (const Step& s : steps) {
    // First fade: the page goes to plane 1 (register 6 in, 5 out).
    EXPECT_EQ(host.waits[s.step].dac6, s.fadingIn) << "first fade, step " << s.step;
    EXPECT_EQ(host.waits[s.step].dac5, s.fadingOut) << "first fade, step " << s.step;
    // End: to plane 0 (register 5 in, 6 out).
    EXPECT_EQ(host.waits[64 + s.step].dac5, s.fadingIn) << "End, step " << s.step;
    EXPECT_EQ(host.waits[64 + s.step].dac6, s.fadingOut) << "End, step " << s.step;
  }
}

TEST(DemoViewer, MovesByOneLineWithoutFading) {
  const fs::path work = MakeViewerDir("viewer_pgup", CodeFont(16), NumberedText(100));
  RecordingHost host({kDown, kPgUp, kEsc});
  EXPECT_EQ(RunViewerWith(host, work), 0);
  ASSERT_EQ(host.keyWaits.size(), 3u);
  const std::vector<std::string> tops = {"Zeile 001", "Zeile 002", "Zeile 001"};
  for (size_t i = 0; i < tops.size(); ++i) {
    // Page Up from line 2 reaches line 1: redrawn in plane 1, no more waits.
    EXPECT_EQ(host.keyWaits[i].waits, 64u) << "key wait " << i;
    EXPECT_EQ(host.keyWaits[i].plane1Top, Padded(tops[i])) << "key wait " << i;
    EXPECT_TRUE(host.keyWaits[i].plane0Empty) << "key wait " << i;
  }
}

TEST(DemoViewer, AFileThatFitsIsDrawnOnceWhateverTheKeys) {
  const fs::path work = MakeViewerDir("viewer_short", CodeFont(16), NumberedText(10));
  RecordingHost host({kEnd, kPgDn, kDown, kHome, kPgUp, "x", kEsc});
  EXPECT_EQ(RunViewerWith(host, work), 0);
  ASSERT_EQ(host.keyWaits.size(), 7u);
  for (const auto& state : host.keyWaits) {
    EXPECT_EQ(state.waits, 64u);
    EXPECT_EQ(state.plane1Top, Padded("Zeile 001"));
  }
}

// Run from demos/, beside FONTS/, with no name: the kit's NORM16.FNT from
// ..\FONTS\ and the sample Beispi08.Bas in demos/.
TEST(DemoViewer, ShowsTheSampleFileFromTheDemosFolder) {
  const fs::path source = GLYPHRA_SOURCE_DIR;
  const std::string font = ReadBytes(source / "FONTS" / "NORM16.FNT");
  if (font.empty()) GTEST_SKIP() << "FONTS/NORM16.FNT is not there yet";
  ASSERT_EQ(font.size(), 4096u);
  const std::string sample = ReadBytes(source / "demos" / "Beispi08.Bas");
  ASSERT_GT(std::count(sample.begin(), sample.end(), '\n'), 150);

  const fs::path out = MakeTempDir("viewer_sample");
  const std::string script = "pixels " + (out / "first.bin").string() + "\nkey Esc\n";
  const HeadlessRun run = RunHeadless(RunDemoViewer, script, source / "demos");
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;

  // Pixel row 8 of screen line 0 holds row 8 of each glyph of line 1.
  const std::string pixels = ReadBytes(out / "first.bin");
  ASSERT_EQ(pixels.size(), 640u * 480u);
  const std::string firstLine = Padded(sample.substr(0, sample.find('\r')));
  std::string expected;
  for (char ch : firstLine) expected += font[static_cast<uint8_t>(ch) * 16 + 8];
  ASSERT_NE(expected, std::string(80, '\0'));
  EXPECT_EQ(PixelLine(pixels, 1, 16, 0, 8), expected);
}

}  // namespace
