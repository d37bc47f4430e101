#pragma once
// The PC's key strings: one CP437 byte for an ordinary key, or the byte 0
// followed by the scan code for an extended key. The scan codes by name.
#include <string>

namespace machine {

namespace scan {
inline constexpr int kShiftTab = 15;
inline constexpr int kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63;
inline constexpr int kF6 = 64, kF7 = 65, kF8 = 66, kF9 = 67, kF10 = 68;
inline constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77;
inline constexpr int kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
inline constexpr int kShiftF1 = 84;  // to kShiftF10 = 93
inline constexpr int kShiftF6 = 89;
inline constexpr int kF11 = 133, kF12 = 134, kShiftF11 = 135, kShiftF12 = 136;
}  // namespace scan

// The key string of the extended key `scanCode`.
inline std::string ExtendedKey(int scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }
inline bool IsExtendedKey(const std::string& key, int scanCode) { return key == ExtendedKey(scanCode); }

}  // namespace machine
