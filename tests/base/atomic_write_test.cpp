// The atomic writer: what a save does to the file, to links, to things that
// are no files, to temporary files left by killed saves, and under a full disk.
#include "base/files/atomic_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "base/files/error_text.h"
#include "tests/support/special_nodes.h"

namespace {
namespace fs = std::filesystem;

// Checks the atomic file writer against a real folder: each test sets up files, links or special
// nodes, saves through WriteFileAtomically, and compares the returned error number, the content
// and often the exact list of folder entries. That list is what exposes a forgotten temporary
// file. Every test starts from a fresh folder holding only the subfolder "real", which is why
// "real" turns up in the expected lists. Some tests change state of the whole process, such as the
// umask, a signal handler or a resource limit, and put it back before they end.
class AtomicWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test processes running at the same time out of each other's
    // folders. Remains of an earlier run with the same number are removed first.
    dir = fs::temp_directory_path() / ("glyphra_atomic_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "real");
  }
  void TearDown() override { fs::remove_all(dir); }

  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file when Put returns.
  static void Put(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  static std::string Get(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Every entry of a folder, dot files included.
  static std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }
  static mode_t Mode(const fs::path& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    // Drops the file type bits, so the result compares directly with values such as 0644.
    return st.st_mode & 07777;
  }

  fs::path dir;
};

TEST_F(AtomicWriteTest, NewAndExistingFilesGetTheContentAndKeepTheirMode) {
  // A fixed umask makes the 0644 expected for a new file independent of the environment the tests
  // run in.
  const mode_t mask = ::umask(022);
  EXPECT_EQ(files::WriteFileAtomically(dir / "new.fnt", "new"), 0);
  EXPECT_EQ(Get(dir / "new.fnt"), "new");
  EXPECT_EQ(Mode(dir / "new.fnt"), 0644u);

  Put(dir / "old.fnt", "old");
  ::chmod((dir / "old.fnt").c_str(), 0640);
  EXPECT_EQ(files::WriteFileAtomically(dir / "old.fnt", "replaced"), 0);
  EXPECT_EQ(Get(dir / "old.fnt"), "replaced");
  EXPECT_EQ(Mode(dir / "old.fnt"), 0640u);
  ::umask(mask);
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"new.fnt", "old.fnt", "real"}));
}

TEST_F(AtomicWriteTest, SymbolicLinksStayAndTheFileTheyNameIsWritten) {
  struct Case {
    const char* what;
    std::string linkTarget;  // as written into the link
    fs::path written;        // the file that must get the content
  };
  Put(dir / "real" / "font.gl1", "old");
  const Case cases[] = {
      {"relative link into another folder", "real/font.gl1", dir / "real" / "font.gl1"},
      {"absolute link", (dir / "real" / "font.gl1").string(), dir / "real" / "font.gl1"},
      {"link to a link", "chain2", dir / "real" / "font.gl1"},
      {"link that names nothing yet", "real/later.gl1", dir / "real" / "later.gl1"},
  };
  // Makes the third case a chain of two links: link.gl1 names chain2, which names real/font.gl1.
  fs::create_symlink("real/font.gl1", dir / "chain2");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the link itself and not the file it names; in the first round there is nothing to
    // remove.
    fs::remove(dir / "link.gl1");
    fs::create_symlink(c.linkTarget, dir / "link.gl1");
    // The text differs from case to case, so content left by the previous case cannot pass for a
    // successful save.
    const std::string content = std::string("through ") + c.what;
    ASSERT_EQ(files::WriteFileAtomically(dir / "link.gl1", content), 0);
    EXPECT_TRUE(fs::is_symlink(dir / "link.gl1"));
    EXPECT_EQ(fs::read_symlink(dir / "link.gl1").string(), c.linkTarget);
    EXPECT_EQ(Get(c.written), content);
  }
  // Temporary files were made beside the real file and are gone.
  EXPECT_EQ(Entries(dir / "real"), (std::set<std::string>{"font.gl1", "later.gl1"}));
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"chain2", "link.gl1", "real"}));

  // The two links name each other, so following them never reaches a file.
  fs::create_symlink("loop2", dir / "loop1");
  fs::create_symlink("loop1", dir / "loop2");
  EXPECT_EQ(files::WriteFileAtomically(dir / "loop1", "x"), ELOOP);
  EXPECT_TRUE(fs::is_symlink(dir / "loop1"));
}

TEST_F(AtomicWriteTest, WhatIsNoRegularFileIsRefusedAndLeftAsItIs) {
  ASSERT_TRUE(testnodes::MakeFifo(dir / "fifo"));
  // Creating a device node may fail, for instance without the rights for it. The link then names
  // the FIFO, so the case of a link to something that is no regular file is still tested.
  const bool device = testnodes::MakeNullDevice(dir / "null").has_value();
  fs::create_symlink(device ? "null" : "fifo", dir / "null-link");
  fs::create_directory(dir / "folder");
  struct Case {
    const char* name;
    int error;
  };
  for (const Case& c : {Case{"fifo", files::kNotARegularFile}, Case{"null-link", files::kNotARegularFile},
                        Case{"folder", EISDIR}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(files::WriteFileAtomically(dir / c.name, "bytes"), c.error);
  }
  if (device) {
    EXPECT_EQ(files::WriteFileAtomically(dir / "null", "bytes"), files::kNotARegularFile);
    EXPECT_TRUE(fs::is_character_file(dir / "null"));
  }
  // A save that renamed its temporary file over one of these names would have left a regular file
  // there, so the kinds are checked as well as the errors.
  EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
  EXPECT_TRUE(fs::is_symlink(dir / "null-link"));
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
  std::set<std::string> left{"fifo", "folder", "null-link", "real"};
  if (device) left.insert("null");
  EXPECT_EQ(Entries(dir), left);
  EXPECT_EQ(files::ErrorText(files::kNotARegularFile),
            "ist keine gewöhnliche Datei (ein Gerät, eine FIFO oder ein Socket)");
}

// A file the saving user may not write, in a folder that lets anyone rename
// over it: refused, as writing it in place would be. Run as user "nobody"
// when the tests run as root (root may write every file).
TEST_F(AtomicWriteTest, AFileTheUserMayNotWriteIsRefused) {
  const uid_t nobody = 65534;
  // With the folder open to everyone, a refusal must come from the file's own permissions and not
  // from the folder's.
  fs::permissions(dir, fs::perms::all);
  Put(dir / "readonly.fnt", "old");
  Put(dir / "others.fnt", "old");
  const struct {
    const char* name;
    mode_t mode;
    bool othersFile;
  } cases[] = {{"readonly.fnt", 0444, false}, {"others.fnt", 0644, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / c.name;
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    const bool root = ::geteuid() == 0;
    // The child runs as "nobody", so this file is given to that user: even its owner may not write
    // it at mode 0444. The other file stays root's, and 0644 lets only its owner write.
    if (root && !c.othersFile) {
      ASSERT_EQ(::chown(file.c_str(), nobody, nobody), 0);
    }
    if (!root && c.othersFile) continue;  // only root can give a file to another user
    // Giving up root cannot be undone, so it happens in a child process; the parent needs its
    // rights for the next file and for cleaning up.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group has to change first, because after setuid the process may no longer change it.
      // Exit code 100 marks a failed switch and cannot be mistaken for EACCES.
      if (root && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(100);
      ::_exit(files::WriteFileAtomically(file, "new"));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The child passes the writer's error number on as its exit status, which holds only 8 bits;
    // EACCES fits.
    EXPECT_EQ(WEXITSTATUS(status), EACCES);
    EXPECT_EQ(Get(file), "old");
    EXPECT_EQ(Mode(file), c.mode);
  }
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"others.fnt", "readonly.fnt", "real"}));
}

TEST_F(AtomicWriteTest, AFullDiskLeavesTheOldFileAndNoTemporaryFile) {
  Put(dir / "keep.fnt", "old bytes");
  // Going over the file size limit raises SIGXFSZ, which by default ends the process. Ignored, it
  // lets the write fail with EFBIG instead.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  // Only the soft limit is lowered, so it can be raised again without special rights. The 100000
  // bytes saved below go far beyond 4096, so the write fails partway.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int error = files::WriteFileAtomically(dir / "keep.fnt", std::string(100000, 'n'));
  // Restored before the checks, so the limit does not affect whatever they write.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(Get(dir / "keep.fnt"), "old bytes");
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"keep.fnt", "real"}));
}

TEST_F(AtomicWriteTest, TemporaryFilesOfKilledSavesAreRemovedAtTheNextSave) {
  const long nameMax = 255;
  auto temp = [&](int index) { return dir / files::TemporaryName("t.gl1", index, nameMax); };
  // Two left by killed saves, one held by a save still running, one of another
  // target, and a directory in the way.
  Put(temp(0), "stale");
  Put(temp(1), "stale");
  Put(temp(3), "running");
  // The lock belongs to this opening of the file, so it conflicts with a lock tried through
  // another one, even within the same process. It has to be held until the save has returned.
  const int running = ::open(temp(3).c_str(), O_RDONLY);
  ASSERT_EQ(::flock(running, LOCK_EX), 0);
  fs::create_directory(temp(2));
  Put(dir / files::TemporaryName("other.gl1", 0, nameMax), "other");

  ASSERT_EQ(files::WriteFileAtomically(dir / "t.gl1", "saved"), 0);
  ::close(running);
  EXPECT_EQ(Get(dir / "t.gl1"), "saved");
  // Only the unlocked files 0 and 1 are gone. The directory, the locked file and the other
  // target's file remain.
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"t.gl1", "real", temp(2).filename().string(),
                                                 temp(3).filename().string(),
                                                 files::TemporaryName("other.gl1", 0, nameMax)}));
  EXPECT_EQ(temp(0).filename().string(), ".t.gl1.glyphra-0.tmp");
}

TEST_F(AtomicWriteTest, NamesTooLongForATemporaryNameBesideThemStillSave) {
  // The temporary name adds 15 bytes to the target's: 239 gives 254 and fits into 255, while 242
  // gives 257 and no longer does. 255 is the longest name that can be saved at all under that
  // limit.
  for (size_t length : {239u, 242u, 250u, 255u}) {
    const std::string name = std::string(length - 4, 'n') + ".gl1";
    SCOPED_TRACE(length);
    ASSERT_EQ(files::WriteFileAtomically(dir / name, "long"), 0);
    EXPECT_EQ(Get(dir / name), "long");
    // Cleared after each round, so anything still listed at the end is a leftover of the writer.
    fs::remove(dir / name);
  }
  EXPECT_EQ(Entries(dir), (std::set<std::string>{"real"}));
}

TEST_F(AtomicWriteTest, AHardLinkKeepsTheOldContent) {
  Put(dir / "font.fnt", "old");
  fs::create_hard_link(dir / "font.fnt", dir / "other-name.fnt");
  ASSERT_EQ(files::WriteFileAtomically(dir / "font.fnt", "new"), 0);
  EXPECT_EQ(Get(dir / "font.fnt"), "new");
  // The save puts a new file under the one name, while the second name still refers to the old
  // file. Writing in place would have changed both.
  EXPECT_EQ(Get(dir / "other-name.fnt"), "old");
}

TEST(ErrorTextTest, SystemErrorsInGermanWords) {
  struct Case {
    int error;
    const char* text;
  };
  // 4242 is no system error number, so it tests the general wording that carries the number
  // itself.
  for (const Case& c : {Case{EIO, "Ein-/Ausgabefehler des Datenträgers"}, Case{ENAMETOOLONG, "der Name ist zu lang"},
                        Case{ENOSPC, "der Datenträger ist voll"}, Case{ENOENT, "nicht gefunden"},
                        Case{4242, "Systemfehler 4242"}}) {
    EXPECT_EQ(files::ErrorText(c.error), c.text);
  }
}

}  // namespace
