// The snapshot commands: file formats per mode, when they are taken, and
// what happens when one cannot be written.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "machine/console.h"
#include "base/cp437.h"
#include "machine/input.h"
#include "machine/render.h"
#include "machine/video.h"
#include "tests/probe/probe.h"
#include "tests/support/headless_run.h"
#include "tests/support/special_nodes.h"

namespace {

// Runs small programs under the headless host with scripts of snapshot commands, then compares the
// files written with what the programs drew and with the machine's state, which can still be read
// after a run. The programs draw and then wait for a key, so a snapshot placed before that key in
// the script finds the drawing finished. snapMode hands the video mode to MarkAndWait, which takes
// no arguments; it keeps its value between tests, so each test that runs MarkAndWait sets it
// first.
int snapMode = 0x13;

// Mode `snapMode` with one mark, then one key.
int MarkAndWait() {
  machine::SetVideoMode(snapMode);
  if (snapMode == 0x13) {
    // One byte a pixel and 320 a row: row 10, column 5 is offset 3205, the byte the pixel file is
    // checked at.
    machine::SegmentA000()[320 * 10 + 5] = 77;
  } else if (snapMode == 0x12) {
    machine::GraphicsSetPixel(5, 10, 9);
  } else {
    // Row 2, column 4: the text file must show the word on its third line after four blanks.
    machine::BiosWriteString(2, 4, 0x1E, machine::Cp437("Grüß"));
  }
  // Holds the picture until the script's key arrives; the snapshots before that key are taken
  // meanwhile.
  machine::KeyWait();
  return 0;
}

// Colour 1 everywhere, a key, colour 2 everywhere, a key.
int FillTwice() {
  machine::SetVideoMode(0x13);
  std::memset(machine::SegmentA000(), 1, 64000);
  machine::KeyWait();
  std::memset(machine::SegmentA000(), 2, 64000);
  machine::KeyWait();
  return 0;
}

// Glyphs of 8 lines in place of the taller ones of the text mode, so more rows fit on the same
// screen.
int LoadSmallFont() {
  machine::BiosLoadCharSet(machine::RomFont8x8(), 8, 0, 256, 0);
  machine::KeyWait();
  return 0;
}

// Zero sizes and no pixels stand for bytes that could not be decoded.
struct Png {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

Png ReadPng(const std::string& bytes) {
  Png png;
  png_image image;
  // libpng's simplified interface wants the structure zeroed and its version set before reading
  // begins.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return png;
  // Must stand between the two read calls: the first fills in the file's own format, and both the
  // buffer size and the decoding follow the format set here.
  image.format = PNG_FORMAT_RGB;
  png.rgb.resize(PNG_IMAGE_SIZE(image));
  // A failure here returns a fresh Png, so the buffer already sized is not mistaken for a picture.
  if (!png_image_finish_read(&image, nullptr, png.rgb.data(), 0, nullptr)) return Png{};
  png.width = int(image.width);
  png.height = int(image.height);
  return png;
}

// Renders the machine's present screen and splits each pixel into red, green and blue bytes, the
// order ReadPng gives: 0xFF8040 becomes FF, 80, 40.
std::vector<uint8_t> RenderedRgb() {
  machine::Frame frame;
  machine::RenderFrame(frame);
  std::vector<uint8_t> rgb;
  for (uint32_t pixel : frame.rgb) {
    rgb.push_back(uint8_t(pixel >> 16));
    rgb.push_back(uint8_t(pixel >> 8));
    rgb.push_back(uint8_t(pixel));
  }
  return rgb;
}

// A newline at the end adds no empty line, and an empty text gives no lines, as the graphics modes
// need.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const char kAllSnapshots[] = "snap s.png\npixels p.bin\ntext t.txt\ncharset c.bin\ndac d.bin\nkey a\n";

TEST(SnapshotTest, FormatsPerMode) {
  const struct {
    int mode;
    int pngWidth, pngHeight;
    size_t pixelBytes;
    size_t textRows, textCols;  // 0: a graphics mode, the text file is empty
  } cases[] = {
      {0x13, 320, 200, 64000, 0, 0},
      {0x12, 640, 480, 307200, 0, 0},
      {0x03, 640, 400, 0, 25, 80},
      {0x01, 320, 400, 0, 25, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    snapMode = c.mode;
    const auto dir = MakeTempDir("formats");
    HeadlessRun run = RunHeadless(MarkAndWait, kAllSnapshots, dir);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;

    const Png png = ReadPng(ReadBytes(dir / "s.png"));
    EXPECT_EQ(png.width, c.pngWidth);
    EXPECT_EQ(png.height, c.pngHeight);
    EXPECT_EQ(png.rgb, RenderedRgb());  // the screen has not changed since the snapshot

    const std::string pixels = ReadBytes(dir / "p.bin");
    // Stops the test on a wrong size, so the offsets below lie within the file. In text modes the
    // file is empty, and the run still succeeds.
    ASSERT_EQ(pixels.size(), c.pixelBytes);
    if (c.mode == 0x13) {
      EXPECT_EQ(pixels[320 * 10 + 5], 77);
    }
    if (c.mode == 0x12) {
      EXPECT_EQ(pixels[640 * 10 + 5], 9);
      // The neighbour stays 0: the file holds one byte a pixel, not eight pixels of a plane in one
      // byte.
      EXPECT_EQ(pixels[640 * 10 + 6], 0);
    }

    const std::vector<std::string> text = Lines(ReadBytes(dir / "t.txt"));
    ASSERT_EQ(text.size(), c.textRows);
    // The file is UTF-8, where ü and ß take two bytes; converting it back gives one byte a column.
    for (const std::string& line : text) EXPECT_EQ(machine::Cp437(line).size(), c.textCols);
    if (c.textRows > 0) {
      // Four blanks and four letters fill 8 columns, which leaves 72 of 80 or 32 of 40.
      EXPECT_EQ(text[2], "    Grüß" + std::string(c.textCols - 8, ' '));
    } else {
      // No text in a graphics mode is reported but is no error: the exit code was 0.
      EXPECT_NE(run.stderrText.find("Zeile 3 (text t.txt)"), std::string::npos);
    }

    const machine::Vga& vga = machine::GetVga();
    EXPECT_EQ(ReadBytes(dir / "c.bin"), std::string(vga.charGen.begin(), vga.charGen.end()));
    EXPECT_EQ(ReadBytes(dir / "c.bin").size(), 256u * size_t(vga.charHeight));

    // 256 colours of three bytes each make the 768.
    std::string dac;
    for (const auto& rgb : vga.dac) dac.append(rgb.begin(), rgb.end());
    EXPECT_EQ(dac.size(), 768u);
    EXPECT_EQ(ReadBytes(dir / "d.bin"), dac);
  }
}

TEST(SnapshotTest, ALoadedCharacterSetShowsInCharsetAndText) {
  const auto dir = MakeTempDir("charset8");
  HeadlessRun run = RunHeadless(LoadSmallFont, "charset c.bin\ntext t.txt\nsnap s.png\nkey a\n", dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(ReadBytes(dir / "c.bin"), std::string(reinterpret_cast<const char*>(machine::RomFont8x8()), 2048));
  // 400 lines at 8 a glyph make 50 rows.
  EXPECT_EQ(Lines(ReadBytes(dir / "t.txt")).size(), 50u);
  const Png png = ReadPng(ReadBytes(dir / "s.png"));
  EXPECT_EQ(png.width, 640);
  EXPECT_EQ(png.height, 400);
}

TEST(SnapshotTest, TakenWhenTheStepsBeforeAreConsumedOrAtTheEnd) {
  const auto dir = MakeTempDir("timing");
  HeadlessRun run = RunHeadless(FillTwice, "pixels a.bin\nkey x\npixels b.bin\nkey y\npixels c.bin\n", dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(ReadBytes(dir / "a.bin"), std::string(64000, '\1'));
  // Key x is consumed while colour 1 still fills the screen. Only colour 2 here shows that the
  // snapshot waits until the program asks for its next key.
  EXPECT_EQ(ReadBytes(dir / "b.bin"), std::string(64000, '\2'));
  EXPECT_EQ(ReadBytes(dir / "c.bin"), std::string(64000, '\2'));  // after the program returned
}

TEST(SnapshotTest, TheSameScriptGivesTheSamePngTwice) {
  const std::string script = "snap a.png\nkey a\nclick 10 20\nsnap end.png\ntext end.txt\n";
  const auto first = MakeTempDir("same1");
  const auto second = MakeTempDir("same2");
  ASSERT_EQ(RunHeadless(RunProbe, script, first).exitCode, 0);
  ASSERT_EQ(RunHeadless(RunProbe, script, second).exitCode, 0);
  const std::string png = ReadBytes(first / "a.png");
  // Two empty results would be equal as well, so the comparison needs this first.
  ASSERT_FALSE(png.empty());
  EXPECT_EQ(png, ReadBytes(second / "a.png"));
  EXPECT_EQ(ReadPng(png).width, 320);

  // end.png was taken after the program returned to mode 03h.
  EXPECT_EQ(ReadBytes(first / "end.png"), ReadBytes(second / "end.png"));
  EXPECT_EQ(ReadPng(ReadBytes(first / "end.png")).width, 640);
  const std::vector<std::string> text = Lines(ReadBytes(first / "end.txt"));
  ASSERT_EQ(text.size(), 25u);
  // 97 is the code of "a". The click at 10 20 arrives as 20,20 because the mouse counts 640
  // columns across the 320 pixels of the mode.
  EXPECT_EQ(text[0].rfind("Probe: Taste 97, Klick 20,20, Befehlszeile []", 0), 0u) << text[0];
}

TEST(SnapshotTest, AbsoluteNamesAndNamesWithBlanks) {
  const auto dir = MakeTempDir("names");
  const auto elsewhere = MakeTempDir("elsewhere");
  const std::string script = "dac " + (elsewhere / "d a c.bin").string() + "\ndac my dac.bin\n";
  snapMode = 0x03;
  HeadlessRun run = RunHeadless(MarkAndWait, script + "key a\n", dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(ReadBytes(elsewhere / "d a c.bin").size(), 768u);
  EXPECT_EQ(ReadBytes(dir / "my dac.bin").size(), 768u);
}

TEST(SnapshotTest, ASnapshotThatCannotBeWrittenFailsTheRun) {
  snapMode = 0x13;
  const auto dir = MakeTempDir("unwritable");
  // The first failure does not end the run: the key is still played, and the second failure, after
  // the program has returned, is reported too.
  HeadlessRun run = RunHeadless(MarkAndWait, "snap no/such/dir/s.png\nkey a\ndac no/such/dir/d.bin\n", dir);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.stderrText.find("Zeile 1 (snap no/such/dir/s.png)"), std::string::npos) << run.stderrText;
  EXPECT_NE(run.stderrText.find("Zeile 3 (dac no/such/dir/d.bin)"), std::string::npos) << run.stderrText;
}

// A snapshot that fails leaves its target as it was: a device node, a link
// to one, a FIFO, and a file when the disk is full (the file size limit).
TEST(SnapshotTest, AFailedSnapshotKeepsItsTarget) {
  snapMode = 0x13;
  const auto dir = MakeTempDir("keep-target");
  ASSERT_TRUE(testnodes::MakeFifo(dir / "fifo.png"));
  // Making a device node needs privileges. Without them its case is skipped and the link points to
  // the FIFO, so a link to a special file is tested either way.
  const bool mayMakeDevices = testnodes::MakeNullDevice(dir / "device.png").has_value();
  std::filesystem::create_symlink(mayMakeDevices ? "device.png" : "fifo.png", dir / "null-link.png");
  WriteBytes(dir / "full.png", "old picture");
  WriteBytes(dir / "full.bin", "old pixels");
  struct Case {
    const char* script;
    const char* target;
    long sizeLimit;  // 0: none
  };
  // The limits lie below what must be written: a PNG's signature and header alone exceed 16 bytes,
  // and the pixels take 64000.
  const Case cases[] = {
      {"snap null-link.png\n", "null-link.png", 0},
      {"snap fifo.png\n", "fifo.png", 0},
      {"snap device.png\n", "device.png", 0},
      {"snap full.png\n", "full.png", 16},
      {"pixels full.bin\n", "full.bin", 4096},
  };
  for (const Case& c : cases) {
    if (std::string(c.target) == "device.png" && !mayMakeDevices) continue;
    SCOPED_TRACE(c.script);
    // By default this signal ends the process when a write passes the size limit; ignored, the
    // write fails with an error the host can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    if (c.sizeLimit > 0) {
      // Only the soft limit is lowered, since raising a hard limit again would need privileges.
      rlimit small = old;
      small.rlim_cur = rlim_t(c.sizeLimit);
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    HeadlessRun run = RunHeadless(MarkAndWait, std::string(c.script) + "key a\n", dir);
    // The limit holds for the whole process, so it is lifted before anything else writes a file.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.stderrText.find(c.target), std::string::npos) << run.stderrText;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "null-link.png"));
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo.png"));
  if (mayMakeDevices) {
    EXPECT_TRUE(std::filesystem::is_character_file(dir / "device.png"));
  }
  EXPECT_EQ(ReadBytes(dir / "full.png"), "old picture");
  EXPECT_EQ(ReadBytes(dir / "full.bin"), "old pixels");
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++entries;
  // The FIFO, the link and the two full files make four, the device node five.
  EXPECT_EQ(entries, mayMakeDevices ? 5u : 4u);  // no temporary file left behind
}

// A snapshot through a symbolic link writes the file it names; the link stays.
TEST(SnapshotTest, ASnapshotThroughALinkWritesTheLinkedFile) {
  snapMode = 0x03;
  const auto dir = MakeTempDir("through-link");
  std::filesystem::create_directory(dir / "real");
  WriteBytes(dir / "real" / "dac.bin", "old");
  // The link's target is relative to the directory the link is in, not to the working directory.
  std::filesystem::create_symlink("real/dac.bin", dir / "dac.bin");
  HeadlessRun run = RunHeadless(MarkAndWait, "dac dac.bin\nkey a\n", dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  // Putting a new file in the link's place would also hold the right bytes, so the link itself is
  // checked as well as the file behind it.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "dac.bin"));
  EXPECT_EQ(ReadBytes(dir / "real" / "dac.bin").size(), 768u);
}

}  // namespace
