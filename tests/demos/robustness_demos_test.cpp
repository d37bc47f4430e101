// The demonstration programs with damaged font files in the places where they
// look for their fonts, with directories in the way, odd names, a folder of
// 5000 files and a text file of 50 000 lines: each ends normally (the viewer
// with its one line where it has no usable font), and nothing crashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "demos/browse/demo_browse.h"
#include "demos/chooser/demo_chooser.h"
#include "demos/menu/demo_menu.h"
#include "demos/textmode/demo_textmode.h"
#include "demos/viewer/demo_viewer.h"
#include "demos/widths/demo_widths.h"
#include "base/cp437.h"
#include "machine/video.h"
#include "tests/support/bad_fonts.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

// Every font a demo asks for by name, and one more for the font browser.
const char* const kFontNames[] = {"squish.fnt", "old-germ.gl2", "standard.gl1", "NORM16.FNT", "SYMBOL.FNT", "BAD.GL2"};

// FONTS/ with each of those names holding `bytes`, and demos/ beside it with a
// text file; returns demos/, where the programs run.
fs::path KitWith(const std::string& name, const std::string& bytes) {
  const fs::path root = MakeTempDir(name);
  for (const char* font : kFontNames) WriteBytes(root / "FONTS" / font, bytes);
  WriteBytes(root / "demos" / "TEXT.TXT", "Zeile 1\r\nZeile 2\r\n");
  return root / "demos";
}

struct Demo {
  const char* name;
  int (*run)();
  const char* script;
};
const Demo kDemos[] = {
    {"demo-widths", RunDemoWidths, "key Enter\n"},
    {"demo-menu", RunDemoMenu, "key Enter\n"},
    {"demo-chooser", RunDemoChooser, "key Esc\n"},
    {"demo-browse", RunDemoBrowse, "key Enter\n"},
    {"demo-textmode", RunDemoTextmode, "key Enter\nkey Enter\n"},
};

HeadlessRun RunViewer(const fs::path& dir, const std::string& commandLine, const std::string& script) {
  HeadlessOptions options;
  options.commandLine = commandLine;
  return RunHeadless(RunDemoViewer, script, dir, options);
}

// The first row of a text snapshot, trailing blanks removed.
std::string FirstRow(const fs::path& file) {
  std::string row = ReadBytes(file);
  row = row.substr(0, row.find('\n'));
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// The top row of the text screen a program left, UTF-8, trailing blanks removed.
std::string TopTextRow() {
  const machine::Vga& vga = machine::GetVga();
  std::string row;
  for (int col = 0; col < vga.textCols && machine::GetVideoMode() <= 3; ++col) row += static_cast<char>(vga.cells[col].ch);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return machine::Utf8(row);
}

TEST(RobustDemos, DamagedFontFilesInEveryPlaceTheDemosLook) {
  // Whether demo-viewer has a font height to make screen lines of: the length
  // gives the lines, the first byte of the record the glyph rows.
  const struct {
    const char* label;
    bool viewerShows;
  } expected[] = {
      // clang-format off
      {"empty", false},  {"1 byte", false},   {"770 bytes", true},  {"771 bytes", true}, {"8174 bytes", true},
      {"100 000 bytes", true}, {"height 0", false}, {"height 255", true}, {"width 0", true},  {"width 200", true},
      // clang-format on
  };
  ASSERT_EQ(std::size(expected), badfonts::Files().size());
  for (size_t i = 0; i < std::size(expected); ++i) {
    const badfonts::BadFont& bad = badfonts::Files()[i];
    ASSERT_STREQ(bad.label, expected[i].label);
    for (const Demo& demo : kDemos) {
      SCOPED_TRACE(std::string(bad.label) + ", " + demo.name);
      const fs::path dir = KitWith("robust_demo", bad.bytes);
      const HeadlessRun run = RunHeadless(demo.run, demo.script, dir);
      EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    }
    SCOPED_TRACE(std::string(bad.label) + ", demo-viewer");
    const fs::path dir = KitWith("robust_viewer", bad.bytes);
    const HeadlessRun run = RunViewer(dir, "TEXT.TXT", "key End\nkey PgUp\ntext screen.txt\nkey Esc\n");
    if (expected[i].viewerShows) {
      EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    } else {
      EXPECT_EQ(run.exitCode, 1) << run.stderrText;
      EXPECT_EQ(FirstRow(dir / "screen.txt"), "File ..\\FONTS\\Norm16.Fnt holds no usable font height!");
    }
  }
}

TEST(RobustDemos, DirectoriesWhereTheFontsAreExpected) {
  const fs::path root = MakeTempDir("robust_demo_dirs");
  for (const char* font : kFontNames) fs::create_directories(root / "FONTS" / font);
  WriteBytes(root / "demos" / "TEXT.TXT", "Zeile 1\r\n");
  const fs::path dir = root / "demos";
  for (const Demo& demo : kDemos) {
    SCOPED_TRACE(demo.name);
    const HeadlessRun run = RunHeadless(demo.run, demo.script, dir);
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  }
  const HeadlessRun run = RunViewer(dir, "TEXT.TXT", "text screen.txt\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(FirstRow(dir / "screen.txt"), "File NORM16.FNT not found!");
  // A text file that is a directory is not found either.
  fs::create_directories(dir / "SUB.TXT");
  fs::remove(root / "FONTS" / "NORM16.FNT");
  WriteBytes(root / "FONTS" / "NORM16.FNT", badfonts::Rows(4096));
  EXPECT_EQ(RunViewer(dir, "SUB.TXT", "text screen.txt\n").exitCode, 1);
  EXPECT_EQ(FirstRow(dir / "screen.txt"), "File SUB.TXT not found!");
  for (const char* font : kFontNames) {
    if (std::string(font) != "NORM16.FNT") {
      EXPECT_TRUE(fs::is_directory(root / "FONTS" / font)) << font;
    }
  }
}

TEST(RobustDemos, NamesWithBlanksAndUmlauts) {
  const fs::path root = MakeTempDir("robust_demo_names");
  WriteBytes(root / "FONTS" / "NORM16.FNT", badfonts::Rows(4096));
  WriteBytes(root / "FONTS" / "MEIN FONT.GL1", badfonts::Header(8, 6, 1) + badfonts::Rows(2048));
  WriteBytes(root / "FONTS" /
                 "\xC3\x9C"
                 "bung.gl2",
             badfonts::Header(8, 3, 1) + badfonts::Rows(2048));  // Übung
  WriteBytes(root / "demos" / "MEIN TEXT.BAS", "10 PRINT\r\n");
  WriteBytes(root / "demos" /
                 "\xC3\x9C"
                 "bung.bas",
             "20 END\r\n");
  const fs::path dir = root / "demos";
  EXPECT_EQ(RunHeadless(RunDemoBrowse, "key Enter\n", dir).exitCode, 0);
  for (const char* name : {"MEIN TEXT.BAS",
                           "\xC3\x9C"
                           "bung.bas"}) {
    SCOPED_TRACE(name);
    const HeadlessRun run = RunViewer(dir, name, "key Esc\n");
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  }
  // The chooser lists them under their DOS names.
  const HeadlessRun run = RunHeadless(RunDemoChooser, "key Down\nkey Enter\n", dir);
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(TopTextRow(),
            "Gewählte Datei: \xC3\x9C"
            "BUNG.BAS");
}

TEST(RobustDemos, AFolderOf5000Files) {
  const fs::path root = MakeTempDir("robust_demo_5000");
  const std::string font = badfonts::Header(8, 6, 1) + badfonts::Rows(2048);
  for (int i = 0; i < 5000; ++i) {
    // Lower case: every name is looked up without its exact host spelling.
    WriteBytes(root / "FONTS" / ("font" + std::to_string(i) + (i % 2 ? ".gl1" : ".gl2")), font);
  }
  const fs::path dir = root / "FONTS";
  EXPECT_EQ(RunHeadless(RunDemoBrowse, "key Enter\n", root / "FONTS").exitCode, 0);
  // The chooser lists the first 1000 names it finds, sorted.
  const HeadlessRun run = RunHeadless(RunDemoChooser, "key Down\nkey Down\nkey Enter\n", dir);
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(TopTextRow().rfind("Gewählte Datei: FONT", 0), 0u);
}

TEST(RobustDemos, AText50000LinesLong) {
  const fs::path root = MakeTempDir("robust_viewer_long");
  // Glyph rows that are the glyph's code: plane 0 or 1 reads back as the text.
  std::string font;
  for (int code = 0; code < 256; ++code) font.append(16, static_cast<char>(code));
  WriteBytes(root / "FONTS" / "NORM16.FNT", font);
  std::string text;
  for (int n = 1; n <= 50000; ++n) text += "Zeile " + std::to_string(n) + "\r\n";
  WriteBytes(root / "demos" / "LANG.TXT", text);
  const fs::path dir = root / "demos";
  const HeadlessRun run = RunViewer(dir, "LANG.TXT", "key End\npixels end.bin\nkey Esc\n");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  // End shows the last 30 lines, 49971 to 50000, in plane 0 (the page after one fade).
  const std::string pixels = ReadBytes(dir / "end.bin");
  ASSERT_EQ(pixels.size(), 640u * 480u);
  for (int line : {0, 29}) {
    std::string shown;
    for (int col = 0; col < 80; ++col) {
      int bits = 0;
      for (int k = 0; k < 8; ++k) bits |= (pixels[16 * line * 640 + col * 8 + k] & 1) << (7 - k);
      shown += static_cast<char>(bits);
    }
    std::string wanted = "Zeile " + std::to_string(49971 + line);
    wanted.resize(80, ' ');
    EXPECT_EQ(shown, wanted) << "screen line " << line;
  }
}

}  // namespace
