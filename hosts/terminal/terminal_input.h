#pragma once
// Bytes typed on a terminal (raw mode) as the PC's key strings: escape
// sequences of the cursor block and the function keys as 0 + scan code,
// UTF-8 characters as CP437, DEL as Backspace.
#include <string>
#include <string_view>
#include <vector>

namespace machine::terminal {

class KeyDecoder {
 public:
  // Appends the keys completed by `bytes`; an unfinished sequence waits for
  // more bytes (or for Flush).
  void Feed(std::string_view bytes, std::vector<std::string>& keys);
  // No more bytes came for a moment: a lone ESC was the Esc key; other
  // unfinished sequences are dropped.
  void Flush(std::vector<std::string>& keys);
  bool Pending() const { return !buffer_.empty(); }

 private:
  // Decodes one key at the start of buffer_; returns the bytes used, 0 when
  // the buffer ends inside the key.
  size_t DecodeOne(std::vector<std::string>& keys) const;

  std::string buffer_;
};

}  // namespace machine::terminal
