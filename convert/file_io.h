#pragma once
// Whole files in and out. Names ending in .gz are gzip-compressed on the way.
// A target is written through the atomic writer of base/files, so a failed
// write never damages an existing file. Only regular files are read.
#include <filesystem>
#include <string>
#include <vector>

namespace convert {

// Fonts are small: a file (or its unpacked content) above this is refused.
inline constexpr size_t kMaxFileBytes = 16u << 20;

bool IsGzipName(const std::filesystem::path& file);

// Throws ConvertError with a German sentence when the file cannot be read.
std::string ReadInputFile(const std::filesystem::path& file);
// A warning for the user (attributes of the old file that the new one could
// not be given) goes to `notices`.
void WriteOutputFile(const std::filesystem::path& file, const std::string& bytes,
                     std::vector<std::string>* notices = nullptr);

// Standard input and output, as the source or target "-".
std::string ReadStandardInput();
void WriteStandardOutput(const std::string& bytes);

// gzip in memory (used by the two functions above; the tests use them too).
std::string Gunzip(const std::string& packed, const std::string& name);
std::string Gzip(const std::string& bytes);

}  // namespace convert
