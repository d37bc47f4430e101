#pragma once
// German words for the errors the system reports (errno values), so that no
// message a person sees carries the C library's English texts.
#include <string>

namespace files {

// What went wrong, as the end of a German sentence ("nicht gefunden",
// "der Datenträger ist voll"); unknown values give "Systemfehler N".
std::string ErrorText(int error);

}  // namespace files
