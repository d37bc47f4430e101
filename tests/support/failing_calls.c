// Loaded with LD_PRELOAD into a program under test: makes one kind of system
// call a save makes fail, as a failing disk or file system would, so that a
// test sees what the program then says and leaves behind.
//
//   GLYPHRA_FAIL_CALL   fsync-file, fsync-folder, flock, rename, write (to a
//                       save's temporary file) or fsetxattr
//   GLYPHRA_FAIL_ERRNO  the error number it fails with (default EIO)
//   GLYPHRA_FAIL_NAME   only calls of saves of a file whose name holds this
//                       text: on a temporary file named after it, a rename
//                       onto it, the folder's flush after that rename
//   GLYPHRA_FAIL_TIMES  only the first this many of those calls
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// The path of a descriptor ("" when unknown).
static void FdPath(int fd, char* name, size_t size) {
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, name, size - 1);
  name[n > 0 ? n : 0] = '\0';
}

static int failed;
static char lastRenamed[4096];  // the name the last rename gave

// Whether this call is one to fail; then errno is set. `name` is what the
// call works on: a descriptor's path, a rename's new name.
static int Fails(const char* call, const char* name) {
  const char* chosen = getenv("GLYPHRA_FAIL_CALL");
  if (chosen == NULL || strcmp(chosen, call) != 0) return 0;
  const char* only = getenv("GLYPHRA_FAIL_NAME");
  if (only != NULL && strstr(name, only) == NULL) return 0;
  const char* times = getenv("GLYPHRA_FAIL_TIMES");
  if (times != NULL && failed >= atoi(times)) return 0;
  ++failed;
  const char* number = getenv("GLYPHRA_FAIL_ERRNO");
  errno = number != NULL ? atoi(number) : EIO;
  return 1;
}

static void* Next(const char* name) { return dlsym(RTLD_NEXT, name); }

static int IsFolder(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

// A save's temporary file: its name holds ".glyphra-".
static int IsTemporary(int fd) {
  char name[4096];
  FdPath(fd, name, sizeof name);
  return strstr(name, ".glyphra-") != NULL;
}

static int FailsOn(const char* call, int fd) {
  char name[4096];
  FdPath(fd, name, sizeof name);
  return Fails(call, name);
}

int fsync(int fd) {
  if (IsFolder(fd) ? Fails("fsync-folder", lastRenamed) : FailsOn("fsync-file", fd)) return -1;
  return ((int (*)(int))Next("fsync"))(fd);
}

int flock(int fd, int operation) {
  if (FailsOn("flock", fd)) return -1;
  return ((int (*)(int, int))Next("flock"))(fd, operation);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  snprintf(lastRenamed, sizeof lastRenamed, "%s", to);
  if (Fails("rename", to)) return -1;
  return ((int (*)(int, const char*, int, const char*))Next("renameat"))(fromDir, from, toDir, to);
}

int rename(const char* from, const char* to) {
  snprintf(lastRenamed, sizeof lastRenamed, "%s", to);
  if (Fails("rename", to)) return -1;
  return ((int (*)(const char*, const char*))Next("rename"))(from, to);
}

ssize_t write(int fd, const void* bytes, size_t count) {
  if (IsTemporary(fd) && FailsOn("write", fd)) return -1;
  return ((ssize_t(*)(int, const void*, size_t))Next("write"))(fd, bytes, count);
}

int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
  if (FailsOn("fsetxattr", fd)) return -1;
  return ((int (*)(int, const char*, const void*, size_t, int))Next("fsetxattr"))(fd, name, value, size, flags);
}
