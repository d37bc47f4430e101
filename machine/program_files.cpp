// A program's own files in the PC's current folder, kept out of DOS's sight.
#include "machine/program_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/files/atomic_write.h"
#include "machine/dosfs.h"
#include "machine/host.h"

namespace machine {
namespace {

namespace fs = std::filesystem;

// The length test refuses "" and ".", and ".." is named separately. Without a slash the name
// cannot lead out of the current folder; a NUL would end the path early for the system, which
// would then open a different name.
bool IsProgramFileName(const std::string& name) {
  return name.size() > 1 && name[0] == '.' && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

fs::path PathOf(const std::string& name) { return CurrentDirectory() / name; }

}  // namespace

bool WriteProgramFile(const std::string& name, std::string_view bytes) {
  if (!IsProgramFileName(name)) return false;
  // The writer returns 0 on success; the host hears of a change only then.
  const bool ok = files::WriteFileAtomically(PathOf(name), bytes) == 0;
  if (ok) CurrentHost().FilesChanged();
  return ok;
}

std::optional<std::string> ReadProgramFile(const std::string& name, size_t maxBytes) {
  if (!IsProgramFileName(name)) return std::nullopt;
  std::error_code ec;
  const fs::path path = PathOf(name);
  // symlink_status does not follow links, so a symbolic link is refused even if it leads to a
  // normal file. A missing file fails here too.
  if (!fs::is_regular_file(fs::symlink_status(path, ec))) return std::nullopt;
  // The size is checked before the buffer is allocated, so maxBytes also bounds the memory used.
  const uintmax_t size = fs::file_size(path, ec);
  if (ec || size > maxBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(size_t(size), '\0');
  in.read(bytes.data(), std::streamsize(size));
  // A file that shrank since its size was taken gives nullopt, not a tail of zeros.
  if (size_t(in.gcount()) != bytes.size()) return std::nullopt;
  return bytes;
}

bool DeleteProgramFile(const std::string& name) {
  if (!IsProgramFileName(name)) return false;
  std::error_code ec;
  // remove returns false without an error when there was no file: the caller still gets true, but
  // the host is not told.
  const bool removed = fs::remove(PathOf(name), ec);
  if (removed) CurrentHost().FilesChanged();
  return !ec;
}

std::vector<std::string> ProgramFiles(const std::string& prefix) {
  std::vector<std::string> names;
  if (prefix.empty() || prefix[0] != '.') return names;
  std::error_code ec;
  // An error in opening or stepping ends the walk, and the names found so far are returned.
  for (fs::directory_iterator it(CurrentDirectory(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Kept apart from ec, so that one entry whose status cannot be read is skipped and does not
    // end the loop.
    std::error_code kind;
    if (name.rfind(prefix, 0) == 0 && fs::is_regular_file(it->symlink_status(kind))) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace machine
