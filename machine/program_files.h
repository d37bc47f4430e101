#pragma once
// Files a program keeps for itself in the PC's current folder, beside the
// DOS files and never among them: host names that begin with a dot, which
// no directory search lists (a DOS name never begins with one). The editor
// keeps its recovery copies so.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace machine {

// `name` is a host name of the current folder that begins with "." and holds
// no "/"; any other name is refused (false, nullopt). Writes go through the
// atomic writer, so a kill or a power cut leaves the old file or the new one.
bool WriteProgramFile(const std::string& name, std::string_view bytes);
// The whole file, when it is a normal file of at most `maxBytes` bytes.
std::optional<std::string> ReadProgramFile(const std::string& name, size_t maxBytes);
// True when the file is gone afterwards (also when there was none).
bool DeleteProgramFile(const std::string& name);
// The names of the current folder's normal files that begin with `prefix`
// (itself beginning with "."), sorted.
std::vector<std::string> ProgramFiles(const std::string& prefix);

}  // namespace machine
