// Sessions that use only the editing keys of the original editor show and
// save exactly what they always did: each session's last editing screen and
// its saved file, by their CRC-32.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "tests/editor/editor_test_util.h"
#include "tests/support/editor_script.h"

namespace {

namespace fs = std::filesystem;
using edscript::Cell;
using edscript::Square;

uint32_t Crc(const std::string& bytes) {
  return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Every key of the editing screen and the glyph editor, on glyphs A to E. A
// key that a move follows gets a moment to act first, so that the move never
// reaches the pass of the program's loop that reads the key.
std::string EditEverything() {
  const std::string settle = edtest::kSettle;
  std::string script = edscript::DrawThreeGlyphs();
  script += "move " + Cell('B') + "key Del\n";
  script += "key F3\nkey F4\n" + settle;
  script += "move " + Cell('A') + "key F5\n" + settle + "click " + Cell('C');  // copy A onto C
  script += "move " + Cell('D') + "key F5\nkey Esc\n";                         // copies nothing
  script += "key D\n" + settle + "click " + Square(1, 1) + "key Del\n" + settle + "click " + Square(2, 2) + "key F2\n";
  script += "key A\n" + settle + "click " + Square(0, 0) + "key Esc\n" + settle;      // dropped
  script += "click " + Cell('E') + "click right " + Square(0, 0) + "click 60 100\n";  // kept by a click outside
  return script + "pixels screen.bin\n";
}

TEST(UnchangedSessionsTest, OriginalKeysShowAndSaveWhatTheyAlwaysDid) {
  struct Session {
    const char* name;
    std::string script;
    const char* sourceFont;  // copied from FONTS/ into the session's folder, or null
    const char* saved;
    uint32_t screenCrc, fileCrc;
  };
  const std::vector<Session> sessions = {
      {"new FNT", "key 1\nline demo\nkey Enter\nline 8\n" + EditEverything() + "key F2\nkey 0\n", nullptr, "demo.FNT", 0x31C67841, 0xB23CCE99},
      {"new GL1", "key 1\nline demo\nkey n\nline 10\nline 5\nline 2\n" + EditEverything() + "key F2\nkey 0\n", nullptr,
       "demo.GL1", 0x55C62C10, 0xE2A97165},
      {"new GL2", "key 2\nline demo\nline 12\nline 4\nline 1\n" + EditEverything() + "key F2\nkey 0\n", nullptr, "demo.GL2",
       0xA0535FDD, 0x17C28A34},
      {"edit KRAX16.FNT", "key 3\nkey Enter\nline copy\n" + EditEverything() + "move 150 188\npress\nkey 0\n", "KRAX16.FNT",
       "COPY.FNT", 0x52BD321D, 0xF32F585E},
      {"edit THIN10.GL2", "key 3\nkey Enter\nline\n" + EditEverything() + "key F2\nkey 0\n", "THIN10.GL2", "THIN10.GL2", 0x8219A21A, 0xDD3B25FF},
  };
  for (const Session& s : sessions) {
    SCOPED_TRACE(s.name);
    const fs::path dir = MakeTempDir("unchanged_sessions");
    if (s.sourceFont) fs::copy_file(fs::path(GLYPHRA_SOURCE_DIR) / "FONTS" / s.sourceFont, dir / s.sourceFont);
    HeadlessRun run = RunHeadless(RunEditor, s.script, dir);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const std::string screen = ReadBytes(dir / "screen.bin");
    const std::string file = edtest::ReadDosFile(dir, s.saved);
    ASSERT_EQ(screen.size(), 64000u);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(Crc(screen), s.screenCrc);
    EXPECT_EQ(Crc(file), s.fileCrc);
  }
}

}  // namespace
