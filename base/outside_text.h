#pragma once
// Text from outside the kit (a file name, a line or a property of a file, a
// setting) as a message may show it: a terminal must not take its bytes for
// commands, and a huge line must not become a huge message.
#include <cstddef>
#include <string>
#include <string_view>

namespace outside {

// How many characters of outside text a message shows before it cuts.
inline constexpr size_t kShownCharacters = 60;

// `text` with each control character (C0, DEL, C1) and each byte that is no
// part of valid UTF-8 written as \xNN, cut after kShownCharacters shown
// characters (an escape counts its four) with "…".
std::string Shown(std::string_view text);

// Shown(text) between »«, as the kit's messages quote names.
std::string Quoted(std::string_view text);

}  // namespace outside
