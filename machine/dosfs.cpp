// DOS file names on the host file system: case-insensitive resolution,
// directory searches with DOS wildcards, whole-file reads and safe writes.
#include "machine/dosfs.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <new>
#include <system_error>
#include <unordered_map>

#include "base/cp437.h"
#include "base/files/atomic_write.h"
#include "machine/internal.h"
#include "machine/host.h"

namespace machine {
namespace fs = std::filesystem;

namespace {

fs::path& CurrentDirStorage() {
  static fs::path dir;
  return dir;
}

// A host path without "." and ".." parts and without a trailing separator.
fs::path Normalize(const fs::path& p) {
  std::error_code ec;
  fs::path abs = fs::absolute(p, ec);
  if (ec) abs = p;
  abs = abs.lexically_normal();
  if (!abs.has_filename() && abs.has_relative_path()) abs = abs.parent_path();
  return abs;
}

uint8_t DosUpperByte(uint8_t c) {
  if (c >= 'a' && c <= 'z') return uint8_t(c - 'a' + 'A');
  switch (c) {               // CP437 letters with an upper-case form of their own
    case 0x81: return 0x9A;  // ü
    case 0x82: return 0x90;  // é
    case 0x84: return 0x8E;  // ä
    case 0x86: return 0x8F;  // å
    case 0x87: return 0x80;  // ç
    case 0x91: return 0x92;  // æ
    case 0x94: return 0x99;  // ö
    case 0xA4: return 0xA5;  // ñ
    default: return c;
  }
}

std::string DosUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(DosUpperByte(static_cast<uint8_t>(c)));
  return out;
}

// The DOS name a host entry is known by (upper case), "" when DOS cannot name it.
std::string DosNameOf(const fs::path& entry) {
  std::string host = entry.filename().string();
  if (host.find('\\') != std::string::npos) return {};
  return DosUpper(HostNameToDos(host));
}

struct DosPath {
  fs::path start;                  // the directory the name starts from
  std::vector<std::string> parts;  // CP437 components; the last may be empty
};

DosPath SplitDosName(std::string_view name) {
  DosPath out;
  out.start = CurrentDirectory();
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
    name.remove_prefix(2);  // one drive: the host file system
  if (!name.empty() && (name[0] == '\\' || name[0] == '/')) out.start = "/";
  std::string part;
  for (char c : name) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) out.parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  out.parts.push_back(part);
  return out;
}

// Other: an entry that is neither a normal file nor a directory once links
// are followed (a device, a FIFO, a link that names nothing).
enum class Kind { File,
                  Directory,
                  Other };

bool IsKind(const fs::path& p, Kind kind) {
  std::error_code ec;
  if (kind == Kind::Other) {
    if (!fs::exists(fs::symlink_status(p, ec))) return false;
    auto st = fs::status(p, ec);
    return !fs::is_regular_file(st) && !fs::is_directory(st);
  }
  auto st = fs::status(p, ec);
  if (ec) return false;
  return kind == Kind::File ? fs::is_regular_file(st) : fs::is_directory(st);
}

enum class Found { None,
                   One,
                   Several };

// The DOS names of the entries of the directory read last. A program that
// opens every file of a directory of thousands would otherwise read the
// whole directory again for each of them. The names are kept while the
// directory's modification time stays the same, and only for a directory
// that nothing had changed for longer than any file system's time resolution
// (FAT: 2 s) when it was read, so that a later change always shows in the
// time. Every entry they give is checked against the file system, and a name
// they lack is looked for anew.
struct DirectoryNames {
  fs::path dir;
  fs::file_time_type modified{};
  bool settled = false;
  std::unordered_multimap<std::string, fs::path> entries;  // DOS name -> host path
};

const DirectoryNames& NamesOf(const fs::path& dir, bool reread) {
  static DirectoryNames names;
  std::error_code ec;
  const fs::file_time_type modified = fs::last_write_time(dir, ec);
  if (!reread && !ec && names.settled && names.dir == dir && names.modified == modified) return names;
  names.dir = dir;
  names.modified = modified;
  names.settled = !ec && modified < fs::file_time_type::clock::now() - std::chrono::seconds(2);
  names.entries.clear();
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string dos = DosNameOf(it->path());
    if (!dos.empty()) names.entries.emplace(std::move(dos), it->path());
  }
  return names;
}

// The entry of `dir` that a DOS component names: the exact host name first,
// else the single entry whose DOS name matches case-insensitively.
Found FindEntry(const fs::path& dir, const std::string& component, Kind kind, fs::path& out) {
  fs::path exact = dir / Utf8(component);
  if (IsKind(exact, kind)) {
    out = exact;
    return Found::One;
  }
  const std::string wanted = DosUpper(component);
  for (bool reread : {false, true}) {
    int matches = 0;
    const auto [first, last] = NamesOf(dir, reread).entries.equal_range(wanted);
    for (auto it = first; it != last; ++it) {
      if (!IsKind(it->second, kind)) continue;
      if (++matches > 1) return Found::Several;
      out = it->second;
    }
    if (matches == 1) return Found::One;
  }
  return Found::None;
}

bool ResolveDirectory(const DosPath& name, fs::path& dir) {
  dir = name.start;
  for (size_t i = 0; i + 1 < name.parts.size(); ++i) {
    const std::string& part = name.parts[i];
    if (part == ".") continue;
    if (part == "..") {
      dir = dir.parent_path();
      continue;
    }
    fs::path next;
    if (FindEntry(dir, part, Kind::Directory, next) != Found::One) return false;
    dir = next;
  }
  return IsKind(dir, Kind::Directory);
}

bool IsPlainName(const std::string& last) { return !last.empty() && last != "." && last != ".."; }

// The host path to write a DOS name to: the existing entry it names (a file,
// or something the writer follows or refuses), or a new name in an existing
// directory. False when it is ambiguous, names a directory, or is no valid
// new name.
bool ResolveTarget(std::string_view dosName, fs::path& target) {
  DosPath name = SplitDosName(dosName);
  fs::path dir;
  const std::string& last = name.parts.back();
  if (!IsPlainName(last) || !ResolveDirectory(name, dir)) return false;
  switch (FindEntry(dir, last, Kind::File, target)) {
    case Found::One: return true;
    case Found::Several: return false;
    case Found::None: break;
  }
  fs::path other;
  if (FindEntry(dir, last, Kind::Directory, other) != Found::None) return false;
  switch (FindEntry(dir, last, Kind::Other, target)) {
    case Found::One: return true;
    case Found::Several: return false;
    case Found::None: break;
  }
  if (last.find_first_of("*?") != std::string::npos) return false;
  target = dir / Utf8(last);
  return true;
}

// One field (name or extension) against a DOS pattern field: '*' any run of
// characters, '?' any one character or none at the end of the field.
bool MatchField(std::string_view pat, std::string_view name) {
  if (pat.empty()) return name.empty();
  if (pat[0] == '*') {
    while (!pat.empty() && pat[0] == '*') pat.remove_prefix(1);
    for (size_t k = 0; k <= name.size(); ++k)
      if (MatchField(pat, name.substr(k))) return true;
    return false;
  }
  if (pat[0] == '?') return MatchField(pat.substr(1), name.empty() ? name : name.substr(1));
  return !name.empty() && pat[0] == name[0] && MatchField(pat.substr(1), name.substr(1));
}

void SplitExtension(std::string_view s, std::string_view& base, std::string_view& ext) {
  size_t dot = s.rfind('.');
  base = dot == std::string_view::npos ? s : s.substr(0, dot);
  ext = dot == std::string_view::npos ? std::string_view{} : s.substr(dot + 1);
}

bool MatchDos(std::string_view pattern, std::string_view name) {
  std::string_view pb, pe, nb, ne;
  SplitExtension(pattern, pb, pe);
  SplitExtension(name, nb, ne);
  return MatchField(pb, nb) && MatchField(pe, ne);
}

std::vector<std::string> Search(std::string_view pattern) {
  std::vector<std::string> out;
  DosPath name = SplitDosName(pattern);
  fs::path dir;
  const std::string& last = name.parts.back();
  if (!IsPlainName(last) || !ResolveDirectory(name, dir)) return out;
  std::string wanted = DosUpper(last);
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string dos = DosNameOf(it->path());
    if (dos.empty() || dos[0] == '.' || !IsKind(it->path(), Kind::File)) continue;
    if (MatchDos(wanted, dos)) out.push_back(dos);
  }
  return out;
}

// Runs a file operation; a failure the file system throws (an odd path)
// becomes the operation's failure result. Running out of memory (a huge
// file) is no file failure: it reaches the program, which says so.
template <class R, class F>
R Guarded(R failure, F operation) {
  try {
    return operation();
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    return failure;
  }
}

std::vector<std::string> searchResults;
size_t searchNext = 0;

std::optional<std::string> ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return data;
}

}  // namespace

namespace internal {
void ResetDirectorySearch() {
  searchResults.clear();
  searchNext = 0;
}
}  // namespace internal

void SetCurrentDirectory(const fs::path& hostDir) { CurrentDirStorage() = Normalize(hostDir); }

const fs::path& CurrentDirectory() {
  fs::path& dir = CurrentDirStorage();
  if (dir.empty()) {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    dir = ec ? fs::path("/") : Normalize(cwd);
  }
  return dir;
}

std::string HostNameToDos(const std::string& utf8Name) {
  std::string name = Cp437(utf8Name);
  // A DOS name holds no control characters; printed, they would move the cursor.
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  return name;
}

std::string DirFirst(std::string_view pattern) {
  searchResults = Guarded(std::vector<std::string>{}, [&] { return Search(pattern); });
  searchNext = 0;
  return DirNext();
}

std::string DirNext() {
  if (searchNext >= searchResults.size()) return {};
  return searchResults[searchNext++];
}

std::vector<std::string> DirList(std::string_view pattern) {
  return Guarded(std::vector<std::string>{}, [&] { return Search(pattern); });
}

std::optional<fs::path> ResolveExisting(std::string_view dosName) {
  return Guarded<std::optional<fs::path>>(std::nullopt, [&]() -> std::optional<fs::path> {
    DosPath name = SplitDosName(dosName);
    fs::path dir, file;
    const std::string& last = name.parts.back();
    if (!IsPlainName(last) || !ResolveDirectory(name, dir)) return std::nullopt;
    if (FindEntry(dir, last, Kind::File, file) != Found::One) return std::nullopt;
    return file;
  });
}

NameKind LookUpName(std::string_view dosName) {
  return Guarded(NameKind::Missing, [&] {
    DosPath name = SplitDosName(dosName);
    fs::path dir, entry;
    const std::string& last = name.parts.back();
    if (!IsPlainName(last) || !ResolveDirectory(name, dir)) return NameKind::Missing;
    const std::pair<Kind, NameKind> kinds[] = {
        {Kind::File, NameKind::File}, {Kind::Directory, NameKind::Directory}, {Kind::Other, NameKind::Other}};
    for (const auto& [kind, named] : kinds) {
      switch (FindEntry(dir, last, kind, entry)) {
        case Found::One: return named;
        case Found::Several: return NameKind::Ambiguous;
        case Found::None: break;
      }
    }
    return NameKind::Missing;
  });
}

long FileLength(std::string_view dosName) {
  auto file = ResolveExisting(dosName);
  if (!file) return -1;
  std::error_code ec;
  auto size = fs::file_size(*file, ec);
  return ec ? -1 : long(size);
}

std::optional<std::string> ReadFileBytes(std::string_view dosName, long offset, long maxCount) {
  if (offset < 0 || maxCount < 0) return std::nullopt;
  return Guarded<std::optional<std::string>>(std::nullopt, [&]() -> std::optional<std::string> {
    auto file = ResolveExisting(dosName);
    if (!file) return std::nullopt;
    std::error_code ec;
    auto size = fs::file_size(*file, ec);
    if (ec) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    if (uintmax_t(offset) >= size) return std::string();
    auto count = std::min<uintmax_t>(uintmax_t(maxCount), size - uintmax_t(offset));
    std::string data(size_t(count), '\0');
    in.seekg(offset);
    in.read(data.data(), std::streamsize(count));
    if (in.bad()) return std::nullopt;  // an I/O error is not a shorter file
    data.resize(size_t(in.gcount()));
    return data;
  });
}

bool WriteFileBytes(std::string_view dosName, std::string_view data) {
  fs::path target;
  if (!Guarded(false, [&] { return ResolveTarget(dosName, target); })) return false;
  const bool ok = files::WriteFileAtomically(target, data) == 0;
  if (ok) CurrentHost().FilesChanged();
  return ok;
}

bool DeleteFile(std::string_view dosName) {
  auto file = ResolveExisting(dosName);
  if (!file) return false;
  std::error_code ec;
  const bool ok = fs::remove(*file, ec) && !ec;
  if (ok) CurrentHost().FilesChanged();
  return ok;
}

std::optional<std::vector<std::string>> ReadTextLines(std::string_view dosName) {
  std::vector<std::string> lines;
  const bool read = Guarded(false, [&] {
    auto file = ResolveExisting(dosName);
    if (!file) return false;
    auto data = ReadWhole(*file);
    if (!data) return false;
    std::string line;
    for (size_t i = 0; i < data->size(); ++i) {
      char c = (*data)[i];
      if (c == '\n' || c == '\r') {
        if (c == '\r' && i + 1 < data->size() && (*data)[i + 1] == '\n') ++i;
        lines.push_back(std::move(line));
        line.clear();
      } else {
        line += c;
      }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return true;
  });
  if (!read) return std::nullopt;
  return lines;
}

}  // namespace machine
