#pragma once
// Targets that are no regular file, made inside a test's own folder, so that
// a save refusing them is tested without aiming at the machine's /dev/null:
// were the refusal ever broken, a test must replace only its own node.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

namespace testnodes {

// A FIFO named `fifo` in `dir`.
inline bool MakeFifo(const std::filesystem::path& fifo) { return ::mkfifo(fifo.c_str(), 0600) == 0; }

// A character device of the given numbers at `device`; nullopt where this
// process may not make device nodes (it is not root), so a test skips that case.
inline std::optional<std::filesystem::path> MakeCharDevice(const std::filesystem::path& device, unsigned major,
                                                           unsigned minor) {
  if (::geteuid() != 0 || ::mknod(device.c_str(), S_IFCHR | 0666, makedev(major, minor)) != 0) return std::nullopt;
  return device;
}

// A device like /dev/null (1, 3), and one like /dev/zero (1, 5).
inline std::optional<std::filesystem::path> MakeNullDevice(const std::filesystem::path& device) {
  return MakeCharDevice(device, 1, 3);
}
inline std::optional<std::filesystem::path> MakeZeroDevice(const std::filesystem::path& device) {
  return MakeCharDevice(device, 1, 5);
}

}  // namespace testnodes
