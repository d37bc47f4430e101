#pragma once
// What the headless host's snapshot commands save: the PC's screen state as
// file contents, and the picture as a PNG file.
#include <filesystem>
#include <string>

#include "machine/render.h"

namespace machine::snapshot {

// The frame as an 8-bit RGB PNG (no time stamp, so equal frames give equal
// files). False, with `error` set, when the file cannot be written.
bool WritePng(const std::filesystem::path& file, const Frame& frame, std::string& error);

// The visible graphics screen, one byte a pixel, row by row: the palette
// index in mode 13h (64000 bytes), the four-plane value 0..15 in mode 12h
// (307200 bytes). Empty in text modes.
std::string PixelBytes();

// The text screen: every row as one UTF-8 line of all its columns (nothing
// cut), each ended by a line feed. Empty in graphics modes.
std::string TextScreen();

// The character generator, 256 x height bytes, bit 7 the leftmost pixel.
std::string CharsetBytes();

// The 256 DAC registers, R G B each, 6-bit values: 768 bytes.
std::string DacBytes();

// The whole file; false, with `error` set, when it cannot be written.
bool WriteBytes(const std::filesystem::path& file, const std::string& bytes, std::string& error);

}  // namespace machine::snapshot
