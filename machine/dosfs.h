#pragma once
// The DOS file layer. Names are CP437 DOS names: '\' separates directories,
// every component is resolved case-insensitively (an exact match first),
// relative to the PC's current directory. Host names are UTF-8; a host name
// with no CP437 form is listed with '?' and never opens a wrong file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace machine {

// The host directory that the PC sees as its current directory.
void SetCurrentDirectory(const std::filesystem::path& hostDir);
const std::filesystem::path& CurrentDirectory();

// Directory search (DIR$): normal files only, DOS wildcards (* ? *.*) in the
// last component, a directory part allowed before it. Names come back upper
// case, without the directory. DirFirst starts a search ("" when nothing
// matches); DirNext returns the next match ("" when no more).
std::string DirFirst(std::string_view pattern);
std::string DirNext();
// All matches of a pattern, in search order.
std::vector<std::string> DirList(std::string_view pattern);

// The host path a DOS name resolves to, when the file exists as a normal file.
std::optional<std::filesystem::path> ResolveExisting(std::string_view dosName);

// What a DOS name names, for messages that say why it cannot be read:
// nothing, one normal file, a directory, something else (a device, a FIFO,
// a socket, a link to nothing), or several host entries at once.
enum class NameKind { Missing,
                      File,
                      Directory,
                      Other,
                      Ambiguous };
NameKind LookUpName(std::string_view dosName);

// Length of a normal file, or -1 when it does not exist (or is a directory).
long FileLength(std::string_view dosName);
// Up to maxCount bytes from byte offset `offset`; nullopt when the file
// cannot be read at all.
std::optional<std::string> ReadFileBytes(std::string_view dosName, long offset, long maxCount);
// Writes the whole file through the atomic writer (base/files): a failed
// save leaves the old file as it was, a symbolic link stays a link, a device
// or FIFO is refused. False on any failure.
bool WriteFileBytes(std::string_view dosName, std::string_view data);
bool DeleteFile(std::string_view dosName);
// Text lines; line ends LF, CR LF and CR. nullopt when unreadable.
std::optional<std::vector<std::string>> ReadTextLines(std::string_view dosName);

// UTF-8 host name <-> CP437 DOS name ('?' for characters with no CP437 form
// and for control characters, such as a line feed).
std::string HostNameToDos(const std::string& utf8Name);

}  // namespace machine
