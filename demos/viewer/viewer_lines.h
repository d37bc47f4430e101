#pragma once
// The viewer's text file as screen lines.
#include <optional>
#include <string>
#include <vector>

// Every line of the text file `fileName` (CR LF, LF or CR ends a line),
// padded with blanks or cut to exactly 80 characters, however many lines the
// file has; nullopt when the file cannot be read.
std::optional<std::vector<std::string>> ReadViewerLines(const std::string& fileName);
