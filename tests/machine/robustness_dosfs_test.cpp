// The DOS file layer on a folder of 5000 files whose host names differ from
// their DOS names in case: every name resolves to its own file, and a change
// to the folder is seen at the very next look-up, whatever names the layer
// remembers from reading it before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "machine/dosfs.h"
#include "machine_fixture.h"

namespace {

using namespace machine;
namespace fs = std::filesystem;

class RobustDosFsTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    dir = fs::temp_directory_path() / ("glyphra-robust-dosfs-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    SetCurrentDirectory(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  // As if nobody had touched the folder for an hour: its names may be remembered.
  void Settle() { fs::last_write_time(dir, fs::file_time_type::clock::now() - std::chrono::hours(1)); }

  fs::path dir;
};

TEST_F(RobustDosFsTest, FiveThousandFilesEachResolveToItsOwn) {
  for (int i = 0; i < 5000; ++i) Write("font" + std::to_string(i) + ".gl1", std::string(static_cast<size_t>(i % 97), 'x'));
  Settle();
  EXPECT_EQ(DirList("*.GL1").size(), 5000u);
  for (int i = 0; i < 5000; ++i) {
    ASSERT_EQ(FileLength("FONT" + std::to_string(i) + ".GL1"), i % 97) << i;
  }
  EXPECT_EQ(ReadFileBytes("Font4999.Gl1", 0, 100).value_or("?"), std::string(4999 % 97, 'x'));
}

TEST_F(RobustDosFsTest, ChangesToAFolderAreSeenAtTheNextLookUp) {
  for (int i = 0; i < 50; ++i) Write("font" + std::to_string(i) + ".gl1", "old");
  Settle();
  ASSERT_EQ(FileLength("FONT1.GL1"), 3);

  // A second host name for the same DOS name: from now on it is ambiguous.
  Write("FONT1.gl1", "other");
  EXPECT_EQ(FileLength("FONT1.GL1"), -1);
  EXPECT_FALSE(ReadFileBytes("font1.GL1", 0, 10).has_value());
  fs::remove(dir / "FONT1.gl1");
  Settle();
  EXPECT_EQ(FileLength("FONT1.GL1"), 3);

  // Renamed, removed, replaced by a directory, made anew.
  fs::rename(dir / "font2.gl1", dir / "font2x.gl1");
  EXPECT_EQ(FileLength("FONT2.GL1"), -1);
  EXPECT_EQ(FileLength("FONT2X.GL1"), 3);
  Settle();
  fs::remove(dir / "font3.gl1");
  fs::create_directory(dir / "font3.gl1");
  EXPECT_EQ(FileLength("FONT3.GL1"), -1);
  EXPECT_FALSE(DeleteFile("FONT3.GL1"));
  EXPECT_TRUE(fs::is_directory(dir / "font3.gl1"));
  Settle();
  Write("font99.gl1", "new");
  EXPECT_EQ(FileLength("FONT99.GL1"), 3);

  // Writing through the layer goes to the file the name resolves to.
  Settle();
  ASSERT_TRUE(WriteFileBytes("FONT4.GL1", "written"));
  EXPECT_EQ(FileLength("Font4.Gl1"), 7);
  EXPECT_FALSE(fs::exists(dir / "FONT4.GL1"));
}

}  // namespace
