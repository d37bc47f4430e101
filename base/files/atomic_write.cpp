// The atomic writer: temporary file, fsync, rename, fsync of the folder.
#include "base/files/atomic_write.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#ifndef __EMSCRIPTEN__
#include <sys/xattr.h>
#endif
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace files {
namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel allows

// Closes a descriptor when it goes out of scope.
struct Fd {
  int fd = -1;
  explicit Fd(int value) : fd(value) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

uint64_t NameHash(const std::string& name) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

enum class Found { Missing,
                   Kept,
                   Removed };

// A temporary file of an ended save holds no lock any more: removed. One that
// a running save holds, or anything that is no regular file, stays.
Found RemoveIfStale(int dirFd, const std::string& name) {
  Fd file(::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.fd < 0) return errno == ENOENT ? Found::Missing : Found::Kept;
  struct stat opened {
  }, named{};
  if (::fstat(file.fd, &opened) != 0 || !S_ISREG(opened.st_mode)) return Found::Kept;
  if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0) return Found::Kept;
  if (::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_dev != opened.st_dev ||
      named.st_ino != opened.st_ino) {
    return Found::Kept;
  }
  return ::unlinkat(dirFd, name.c_str(), 0) == 0 ? Found::Removed : Found::Kept;
}

// Creates and locks the first free temporary name, removing stale ones on
// the way (and those right after it). The descriptor, or -1 with `error` set.
int CreateTemporary(int dirFd, const std::string& fileName, long nameMax, mode_t mode, std::string& temp,
                    int& error) {
  int fd = -1;
  bool retried = false;
  for (int index = 0; index < kTemporaryNames; ++index) {
    const std::string name = TemporaryName(fileName, index, nameMax);
    if (fd < 0) {
      const int made = ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
      if (made >= 0) {
        // Locked before a cleaner could take it for stale; if one removed it first, the next name.
        if (::flock(made, LOCK_EX | LOCK_NB) != 0) {
          error = errno;
          if (error != EWOULDBLOCK) {
            // No lock to be had here at all (ENOLCK, a file system without
            // locks): the save fails with that reason, and leaves nothing.
            ::unlinkat(dirFd, name.c_str(), 0);
            ::close(made);
            return -1;
          }
          ::close(made);  // a cleaner holds it and removes it
          continue;
        }
        struct stat st {};
        if (::fstat(made, &st) == 0 && st.st_nlink > 0) {
          fd = made;
          temp = name;
        } else {
          ::close(made);
        }
        continue;
      }
      if (errno != EEXIST) {
        error = errno;
        return -1;
      }
    }
    const Found found = RemoveIfStale(dirFd, name);
    if (found == Found::Removed && fd < 0 && !retried) {
      --index;  // the name is free now: take it
      retried = true;
      continue;
    }
    retried = false;
    if (found == Found::Missing && fd >= 0) break;
  }
  if (fd < 0) error = kNoTemporaryName;
  return fd;
}

int WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    done += size_t(n);
  }
  return 0;
}

// Gives `to` the extended attributes of the file `from` names, the POSIX
// ACL among them (it is the attribute system.posix_acl_access). 0, or the
// errno of the first attribute that could not be read or set.
int CopyAttributes(const fs::path& from, int to) {
#ifdef __EMSCRIPTEN__
  // The browser's file system keeps no extended attributes.
  (void)from;
  (void)to;
  return 0;
#else
  Fd source(::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (source.fd < 0) return errno;
  std::vector<char> names;
  for (;;) {
    const ssize_t size = ::flistxattr(source.fd, nullptr, 0);
    if (size < 0) return errno == ENOTSUP ? 0 : errno;  // a file system without them has none to carry
    if (size == 0) return 0;
    names.resize(size_t(size));
    const ssize_t got = ::flistxattr(source.fd, names.data(), names.size());
    if (got >= 0) {
      names.resize(size_t(got));
      break;
    }
    if (errno != ERANGE) return errno;  // ERANGE: the list grew meanwhile
  }
  int failure = 0;
  std::vector<char> value;
  for (size_t at = 0; at < names.size();) {
    const char* name = names.data() + at;
    at += std::char_traits<char>::length(name) + 1;
    ssize_t size = ::fgetxattr(source.fd, name, nullptr, 0);
    if (size >= 0) {
      value.resize(size_t(size));
      size = ::fgetxattr(source.fd, name, value.data(), value.size());
    }
    if (size < 0 || ::fsetxattr(to, name, value.data(), size_t(size), 0) != 0) {
      if (failure == 0) failure = errno;
    }
  }
  return failure;
#endif
}

}  // namespace

std::string TemporaryName(const std::string& fileName, int index, long nameMax) {
  std::string name = "." + fileName + ".glyphra-" + std::to_string(index) + ".tmp";
  if (long(name.size()) <= nameMax) return name;
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(NameHash(fileName)));
  return ".glyphra-" + std::string(hash) + "-" + std::to_string(index) + ".tmp";
}

int FollowLinks(const fs::path& path, fs::path& file) {
  file = path;
  for (int hop = 0;; ++hop) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(st.st_mode)) return 0;
    if (hop == kMaxLinkHops) return ELOOP;
    std::error_code ec;
    const fs::path link = fs::read_symlink(file, ec);
    if (ec) return ec.value();
    file = link.is_absolute() ? link : file.parent_path() / link;
  }
}

void LetWritesPastTheSizeLimitFail() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

SaveResult SaveFile(const fs::path& target, std::string_view bytes) {
  SaveResult result;
  auto failed = [&result](int error) {
    result.error = error;
    return result;
  };
  fs::path file;
  if (const int error = FollowLinks(target, file)) return failed(error);
  const std::string fileName = file.filename().string();
  if (fileName.empty() || fileName == "." || fileName == "..") return failed(EISDIR);

  struct stat old {};
  const bool exists = ::stat(file.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return failed(errno);
  if (exists && S_ISDIR(old.st_mode)) return failed(EISDIR);
  if (exists && !S_ISREG(old.st_mode)) return failed(kNotARegularFile);
  // The rename would replace a file this user may not write (read-only, or
  // another's) as long as the folder is writable: such a file is refused as
  // writing it in place would be.
  if (exists && ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) return failed(errno);

  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd.fd < 0) return failed(errno);
  long nameMax = ::fpathconf(dirFd.fd, _PC_NAME_MAX);
  if (nameMax <= 0) nameMax = 255;

  // A new file gets the permissions a plainly created one would (the umask
  // applies); a copy of an existing one stays private until it has its mode.
  std::string temp;
  int error = 0;
  Fd out(CreateTemporary(dirFd.fd, fileName, nameMax, exists ? 0600 : 0666, temp, error));
  if (out.fd < 0) return failed(error);

  error = WriteAll(out.fd, bytes);
  if (!error && exists) {
    // Owner and group where this user may set them (root always; others their groups).
    if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) && ::fchown(out.fd, old.st_uid, old.st_gid) != 0) {
      if (::fchown(out.fd, uid_t(-1), old.st_gid) != 0) {
        // The file then belongs to the saving user; its content is what matters.
      }
    }
    // The attributes first: setting an ACL changes the group bits, which
    // the mode then sets back to exactly what they were.
    result.attributesError = CopyAttributes(file, out.fd);
    if (::fchmod(out.fd, old.st_mode & 07777) != 0) error = errno;
  }
  if (!error && ::fsync(out.fd) != 0) error = errno;
  if (!error && ::renameat(dirFd.fd, temp.c_str(), dirFd.fd, fileName.c_str()) != 0) error = errno;
  if (error) {
    ::unlinkat(dirFd.fd, temp.c_str(), 0);
    return failed(error);
  }
  // The rename reaches the disk with the folder. A file system that cannot
  // flush a folder at all (EINVAL) has written the file all the same; any
  // other failure (EIO: the disk, or a browser's storage, refused the write)
  // leaves the new name unsure after a power cut, and the save is not kept.
  if (::fsync(dirFd.fd) != 0 && errno != EINVAL) {
    result.error = errno;
    result.renamed = true;
  }
  return result;
}

int WriteFileAtomically(const fs::path& target, std::string_view bytes) { return SaveFile(target, bytes).error; }

}  // namespace files
