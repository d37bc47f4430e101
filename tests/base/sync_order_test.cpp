// The order of a save's calls, which no test of the result can see: the
// temporary file reaches the disk whole before it is renamed over the file,
// and the folder after the rename. Otherwise a power cut just after the save
// could leave an empty file under the font's name. This binary defines
// fsync, fdatasync and renameat itself, so the writer's calls come here;
// each is noted and passed on to the C library's.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/files/atomic_write.h"

namespace {

struct Call {
  std::string what;  // "sync" or "rename"
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;      // a synced file's size
  bool folder = false;  // a synced folder
};
std::vector<Call> calls;
bool noting = false;

template <typename F>
F Real(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

void NoteSync(int fd) {
  struct stat st {};
  if (!noting || ::fstat(fd, &st) != 0) return;
  calls.push_back({"sync", st.st_dev, st.st_ino, st.st_size, S_ISDIR(st.st_mode)});
}

}  // namespace

extern "C" int fsync(int fd) {
  NoteSync(fd);
  return Real<int (*)(int)>("fsync")(fd);
}

extern "C" int fdatasync(int fd) {
  NoteSync(fd);
  return Real<int (*)(int)>("fdatasync")(fd);
}

extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to) {
  struct stat st {};
  if (noting && ::fstatat(fromDir, from, &st, AT_SYMLINK_NOFOLLOW) == 0) {
    calls.push_back({"rename", st.st_dev, st.st_ino, st.st_size, false});
  }
  return Real<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}

namespace {
namespace fs = std::filesystem;

TEST(SyncOrderTest, TheFileReachesTheDiskWholeBeforeTheRenameAndTheFolderAfter) {
  const fs::path dir = fs::temp_directory_path() / ("glyphra_sync_order_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string bytes(5000, 'x');
  for (const bool exists : {false, true}) {
    SCOPED_TRACE(exists ? "replacing a file" : "a new file");
    const fs::path file = dir / "FONT.FNT";
    if (exists) std::ofstream(file) << "old";
    calls.clear();
    noting = true;
    const int error = files::WriteFileAtomically(file, bytes);
    noting = false;
    ASSERT_EQ(error, 0);

    // The rename that put the new file in place; a sync of that file, at
    // its full size, before it; a sync of the folder after it.
    size_t rename = calls.size();
    for (size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].what == "rename") rename = i;
    }
    ASSERT_LT(rename, calls.size()) << "no rename";
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    ASSERT_EQ(calls[rename].inode, st.st_ino);
    bool fileSynced = false, folderSynced = false;
    for (size_t i = 0; i < rename; ++i) {
      if (calls[i].what == "sync" && calls[i].inode == st.st_ino && calls[i].device == st.st_dev) {
        EXPECT_EQ(calls[i].size, off_t(bytes.size())) << "synced before it was written whole";
        fileSynced = true;
      }
    }
    for (size_t i = rename + 1; i < calls.size(); ++i) folderSynced |= calls[i].what == "sync" && calls[i].folder;
    EXPECT_TRUE(fileSynced) << "the temporary file is renamed without reaching the disk first";
    EXPECT_TRUE(folderSynced) << "the folder is not flushed after the rename";
  }
  fs::remove_all(dir);
}

}  // namespace
