// The editor with damaged font files in every action, with odd names and a
// folder of 5000 fonts, and with saves that are refused or cut off half way:
// every action ends in the menu, a failure says so in one German line, and no
// font file is ever left changed by a save that did not complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "machine/console.h"
#include "base/cp437.h"
#include "tests/editor/editor_test_util.h"
#include "tests/support/bad_fonts.h"

namespace {

namespace fs = std::filesystem;
using edtest::FileSizeLimit;
using edtest::HostNames;
using edtest::ListLine;
using edtest::TextLines;

bool MenuShown() { return edtest::TextRow(4).find("Glyphra-Editor v1.3") != std::string::npos; }

const std::string kSaveFailed = machine::Cp437("Datei konnte nicht gespeichert werden!");

TEST(RobustEditor, DamagedFontFilesThroughEveryAction) {
  // Test, compare, edit and convert each of the three types, then delete one.
  // Editing shows the line that refuses the font before the name question (a
  // key ends it), or the question, after which Esc leaves the editing screen.
  const auto script = [](const bool refused[3]) {
    std::string s =
        "key 5\ntext list.txt\nkey Enter\ntype x\nkey Esc\n"
        "key 5\nkey Down\nkey Enter\ntype x\nkey Esc\n"
        "key 5\nkey Down\nkey Down\nkey Enter\ntype x\nkey Esc\n"
        "key 6\nkey Enter\nkey Down\nkey Down\nkey Enter\nkey Space\n";
    for (int type = 0; type < 3; ++type) {
      s += "key 3\n";
      for (int down = 0; down < type; ++down) s += "key Down\n";
      s += "key Enter\n";
      s += edtest::kSettle + "text edit" + std::to_string(type + 1) + ".txt\n";
      s += refused[type] ? "key Space\n" : "line\nkey Esc\n";
    }
    return s +
           "key 4\nkey Enter\nline OUT1\nline\n"
           "key 4\nkey Down\nkey Enter\nline OUT2\nline\nline\nline\n"
           "key 4\nkey Down\nkey Down\nkey Enter\nline OUT3\nline\nline\nline\n"
           "key 7\nkey Down\nkey Down\nkey Enter\nline j\n"
           "key 0\n";
  };
  // Which of BAD.FNT, BAD.GL1 and BAD.GL2 the editing screen refuses (more
  // than 20 rows, no rows, or a fixed width outside 1..8), and the height and
  // width the conversion of BAD.GL1 keeps or brings into the questions' range.
  const struct {
    const char* label;
    bool refused[3];
    int rows, width;
  } expected[] = {
      // clang-format off
      {"empty", {true, true, true}, 3, 8},          {"1 byte", {true, true, true}, 16, 2},
      {"770 bytes", {false, false, false}, 3, 8},   {"771 bytes", {false, false, false}, 3, 8},
      {"8174 bytes", {true, true, true}, 31, 8},    {"100 000 bytes", {false, false, false}, 16, 8},
      {"height 0", {true, true, true}, 3, 8},       {"height 255", {true, true, true}, 20, 8},
      {"width 0", {true, true, false}, 8, 2},       {"width 200", {true, true, false}, 8, 8},
      // clang-format on
  };
  ASSERT_EQ(std::size(expected), badfonts::Files().size());
  for (size_t i = 0; i < std::size(expected); ++i) {
    const badfonts::BadFont& bad = badfonts::Files()[i];
    ASSERT_STREQ(bad.label, expected[i].label);
    SCOPED_TRACE(bad.label);
    const fs::path dir = MakeTempDir("robust_editor");
    for (const char* name : {"BAD.FNT", "BAD.GL1", "BAD.GL2"}) WriteBytes(dir / name, bad.bytes);
    const HeadlessRun run = RunHeadless(RunEditor, script(expected[i].refused), dir);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;

    // The list shows what the file holds: the FNT length / 256, else the first bytes.
    const std::vector<std::string> list = TextLines(dir / "list.txt");
    ASSERT_GE(list.size(), 7u);
    int header[3] = {0, 0, 0};
    for (size_t k = 0; k < 3 && k < bad.bytes.size(); ++k) header[k] = static_cast<unsigned char>(bad.bytes[k]);
    const int fntHeight = static_cast<int>(bad.bytes.size() / 256);
    const std::string fntLine = ListLine("BAD.FNT", fntHeight, 8, 1);
    const std::string gl1Line = ListLine("BAD.GL1", header[0], header[1], header[2]);
    EXPECT_EQ(list[4].substr(12, fntLine.size()), fntLine);
    EXPECT_EQ(list[5].substr(12, gl1Line.size()), gl1Line);

    for (int type = 0; type < 3; ++type) {
      const std::string shown = ReadBytes(dir / ("edit" + std::to_string(type + 1) + ".txt"));
      EXPECT_EQ(shown.find("Diese Schrift passt nicht in den Editor") != std::string::npos, expected[i].refused[type])
          << "type " << type;
    }

    // Nothing read is changed; the deleted font is gone.
    EXPECT_EQ(ReadBytes(dir / "BAD.FNT"), bad.bytes);
    EXPECT_EQ(ReadBytes(dir / "BAD.GL1"), bad.bytes);
    EXPECT_FALSE(fs::exists(dir / "BAD.GL2"));
    // Every conversion wrote a whole font.
    for (const char* out : {"OUT1.FNT", "OUT2.GL1", "OUT3.GL2"}) {
      SCOPED_TRACE(out);
      const std::string bytes = ReadBytes(dir / out);
      const bool raw = std::string(out).find(".FNT") != std::string::npos;
      ASSERT_GE(bytes.size(), 3u);
      const size_t rows = raw ? bytes.size() / 256 : static_cast<unsigned char>(bytes[0]);
      EXPECT_EQ(bytes.size(), (raw ? 0 : 3) + 256 * rows);
      EXPECT_EQ(rows, static_cast<size_t>(expected[i].rows));
    }
    EXPECT_EQ(static_cast<unsigned char>(ReadBytes(dir / "OUT2.GL1").at(1)), expected[i].width);
  }
}

TEST(RobustEditor, NamesWithBlanksAndUmlauts) {
  const fs::path dir = MakeTempDir("robust_editor_names");
  // Typed names with a blank and an umlaut become files of those host names.
  const HeadlessRun made = RunHeadless(RunEditor,
                                       "key 1\nline mein font.gl1\nline 8\nline 6\nline 1\nkey F2\n"
                                       "key 2\nline schrift-\xC3\xA4\nline 8\nline 3\nline 1\nkey F2\nkey 0\n",
                                       dir);
  ASSERT_EQ(made.exitCode, 0) << made.stderrText;
  EXPECT_EQ(ReadBytes(dir / "MEIN FONT.GL1").size(), 3u + 256 * 8);
  EXPECT_EQ(ReadBytes(dir / "schrift-\xC3\xA4.GL2").size(), 3u + 256 * 8);

  // Two host names that DOS can only write as ?.GL1: listed once, and the
  // delete refuses the name that could mean either.
  WriteBytes(dir / "\xE5\xAD\x97.GL1", edtest::Record(8, 8, 1));
  WriteBytes(dir / "\xE6\x96\x87.GL1", edtest::Record(8, 8, 1));
  const HeadlessRun run = RunHeadless(RunEditor,
                                      "key 5\nkey Enter\nkey Esc\n"           // ?.GL1 sorts first
                                      "key 5\nkey End\nkey Enter\nkey Esc\n"  // the umlaut name sorts last
                                      "key 7\nkey Enter\nline j\n" +
                                          edtest::kSettle + "text t.txt\nkey Space\ntext menu.txt\nkey 0\n",
                                      dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  bool refused = false;
  for (const std::string& line : TextLines(dir / "t.txt")) {
    refused = refused || line.find(machine::Cp437("Die Schrift konnte nicht gelöscht werden!")) != std::string::npos;
  }
  EXPECT_TRUE(refused);
  const std::vector<std::string> menu = TextLines(dir / "menu.txt");
  ASSERT_GE(menu.size(), 4u);
  EXPECT_NE(menu[3].find("Glyphra-Editor v1.3"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "\xE5\xAD\x97.GL1"));
  EXPECT_TRUE(fs::exists(dir / "\xE6\x96\x87.GL1"));
}

TEST(RobustEditor, AFolderOf5000Fonts) {
  const fs::path dir = MakeTempDir("robust_editor_5000");
  std::vector<std::string> names;
  for (int i = 0; i < 5000; ++i) names.push_back("f" + std::to_string(10000 + i) + ".gl1");
  for (const std::string& name : names) WriteBytes(dir / name, edtest::Record(8, 8, 1));
  // End selects the 99th name of the sorted list, which is deleted.
  const HeadlessRun run = RunHeadless(RunEditor, "key 7\nkey End\nkey Enter\nline j\nkey 0\n", dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_FALSE(fs::exists(dir / "f10098.gl1"));
  EXPECT_EQ(HostNames(dir).size(), 4999u);
}

// A save cut off by the file size limit, in the editing screen and in the
// conversion: the failure line on the graphics screen (the run then ends
// while it waits for its key), then after a key the editing screen again, or
// the menu after a conversion; the target keeps every byte it had, and no
// temporary file is left behind.
TEST(RobustEditor, ASaveCutOffHalfWayKeepsTheOldFileByteForByte) {
  const std::string source = badfonts::Header(20, 8, 1) + badfonts::Rows(256 * 20);  // 5123 bytes
  const std::string old = badfonts::Header(8, 8, 1) + std::string(2048, '\x55');
  const struct {
    const char* what;
    std::string script;
    bool editing;  // back on the editing screen after the key
  } cases[] = {
      {"edit and save under an existing name", "key 3\nkey Enter\nline old.gl1\nkey j\nkey F2\n", true},
      {"convert onto an existing name", "key 4\nkey Enter\nline old.gl1\nkey j\nline\nline\nline\n", false},
  };
  for (const auto& c : cases) {
    for (bool thenKey : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (thenKey ? ", then a key" : ""));
      const fs::path dir = MakeTempDir("robust_editor_cut");
      WriteBytes(dir / "A.GL1", source);
      WriteBytes(dir / "OLD.GL1", old);
      HeadlessRun run;
      {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.ok());
        run = RunHeadless(RunEditor, c.script + edtest::kSettle + (thenKey ? "key Space\n" : ""), dir);
      }
      EXPECT_EQ(run.exitCode, 3) << run.stderrText;  // switched off while waiting for a key
      if (thenKey && c.editing) {
        EXPECT_TRUE(edtest::ShowsText(edtest::LiveScreen(), 20, 15, "Glyphra-Edit \xFA\xFA\xFA\xFA Ixo/TR", 10));
      } else if (thenKey) {
        EXPECT_TRUE(MenuShown());
      } else {
        EXPECT_TRUE(edtest::ShowsText(edtest::LiveScreen(), 13, 2, kSaveFailed, 12));
      }
      EXPECT_EQ(ReadBytes(dir / "OLD.GL1"), old);
      EXPECT_EQ(ReadBytes(dir / "A.GL1"), source);
      EXPECT_EQ(HostNames(dir), (std::vector<std::string>{"A.GL1", "OLD.GL1"}));
    }
  }
}

// Refused saves: the target's folder is a file, or the target name is a
// directory (as in a folder the user may not write to). The same line, the
// menu after a key (after the editing screen, which Esc leaves unchanged),
// and everything in the folder as it was.
TEST(RobustEditor, ARefusedSaveSaysSoAndChangesNothing) {
  const struct {
    const char* what;
    std::string script;
    const char* leave;  // after the key
  } cases[] = {
      {"new font in a folder that is a file", "key 1\nline plain.txt\\neu.gl1\nline 8\nline\nline\nkey F2\n", "key Esc\n"},
      {"edit saved into a folder that is a file", "key 3\nkey Enter\nline plain.txt\\a.gl1\nkey F2\n", "key Esc\n"},
      {"edit saved onto a directory", "key 3\nkey Enter\nline sub.gl1\nkey F2\n", "key Esc\n"},
      {"convert into a folder that is a file", "key 4\nkey Enter\nline plain.txt\\b.gl1\nline\nline\nline\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = MakeTempDir("robust_editor_refused");
    WriteBytes(dir / "A.GL1", edtest::Record(8, 8, 1));
    WriteBytes(dir / "PLAIN.TXT", "plain");
    fs::create_directory(dir / "SUB.GL1");
    const HeadlessRun run =
        RunHeadless(RunEditor, c.script + edtest::kSettle + "pixels f.bin\nkey Space\n" + c.leave + edtest::kSettle + "text menu.txt\nkey 0\n", dir);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_TRUE(edtest::ShowsText(edtest::LoadScreen(dir / "f.bin"), 13, 2, kSaveFailed, 12));
    const std::vector<std::string> menu = TextLines(dir / "menu.txt");
    ASSERT_GE(menu.size(), 4u);
    EXPECT_NE(menu[3].find("Glyphra-Editor v1.3"), std::string::npos);
    EXPECT_EQ(ReadBytes(dir / "PLAIN.TXT"), "plain");
    EXPECT_EQ(ReadBytes(dir / "A.GL1"), edtest::Record(8, 8, 1));
    EXPECT_TRUE(fs::is_empty(dir / "SUB.GL1"));
    EXPECT_EQ(HostNames(dir), (std::vector<std::string>{"A.GL1", "PLAIN.TXT", "SUB.GL1", "f.bin", "menu.txt"}));
  }
}

}  // namespace
