// Font loading on a Linux virtual console (KDFONTOP and the Unicode map).
#include "hosts/terminal/terminal_console.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "base/cp437.h"

#if __has_include(<linux/kd.h>)
#include <linux/kd.h>
#include <sys/ioctl.h>
#define GLYPHRA_HAVE_KD 1
#endif

namespace machine::terminal {

// Spreads tightly packed glyphs onto a 32-byte stride: at height 16, glyph 65 moves from byte 1040
// to byte 2080. Rows that charGen is too short to supply stay zero.
std::vector<uint8_t> ConsoleGlyphs(const std::vector<uint8_t>& charGen, int height) {
  std::vector<uint8_t> data(256 * 32, 0);
  height = std::clamp(height, 0, 32);
  for (int glyph = 0; glyph < 256; ++glyph)
    for (int row = 0; row < height; ++row) {
      size_t from = size_t(glyph) * height + row;
      if (from < charGen.size()) data[size_t(glyph) * 32 + row] = charGen[from];
    }
  return data;
}

std::vector<std::pair<char32_t, uint8_t>> Cp437UnicodeMap() {
  std::vector<std::pair<char32_t, uint8_t>> map;
  for (int code = 1; code < 256; ++code) map.emplace_back(Cp437ToUnicode(uint8_t(code)), uint8_t(code));
  return map;
}

#ifdef GLYPHRA_HAVE_KD

std::unique_ptr<VirtualConsole> VirtualConsole::Open() {
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  char type = 0;
  // The keyboard type serves as a probe: a terminal emulator's pseudo-terminal does not answer
  // this request, so Open gives nullptr there.
  if (::ioctl(fd, KDGKBTYPE, &type) != 0 || (type != KB_101 && type != KB_84)) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<VirtualConsole>(new VirtualConsole(fd));
}

// Closes the descriptor only; a loaded font stays active unless RestoreFont ran before.
VirtualConsole::~VirtualConsole() { ::close(fd_); }

// Fails only when the font cannot be read. An unreadable Unicode map just leaves savedMap_ empty,
// and RestoreFont then leaves the map alone.
bool VirtualConsole::SaveFont() {
  savedData_.assign(512 * 32 * 4, 0);  // up to 512 glyphs, 32 pixels wide, 32 rows
  console_font_op op{};
  op.op = KD_FONT_OP_GET;
  op.width = 32;
  op.height = 32;
  op.charcount = 512;
  op.data = savedData_.data();
  if (::ioctl(fd_, KDFONTOP, &op) != 0) return false;
  savedWidth_ = op.width;
  savedHeight_ = op.height;
  savedCount_ = op.charcount;
  // Keeps just the bytes in use, at 32 rows a glyph whatever the height: 256 glyphs 8 wide take 1
  // * 32 * 256 = 8192 bytes, 9 wide twice that.
  savedData_.resize(size_t((op.width + 7) / 8) * 32 * op.charcount);

  unimapdesc desc{};
  std::vector<unipair> pairs;
  // With room for no entries the call fails but reports the count, which sizes the second call.
  if (::ioctl(fd_, GIO_UNIMAP, &desc) != 0 && desc.entry_ct > 0) {  // asks for the size first
    pairs.resize(desc.entry_ct);
    desc.entries = pairs.data();
    if (::ioctl(fd_, GIO_UNIMAP, &desc) != 0) desc.entry_ct = 0;
  }
  savedMap_.clear();
  for (size_t i = 0; i < desc.entry_ct && i < pairs.size(); ++i)
    savedMap_.emplace_back(pairs[i].unicode, pairs[i].fontpos);
  // The map as the restore hands it to the kernel, made now so that a
  // restore from a signal handler allocates nothing.
  restoreMap_.assign(savedMap_.size() * sizeof(unipair), 0);
  for (size_t i = 0; i < savedMap_.size(); ++i) {
    const unipair pair{savedMap_[i].first, savedMap_[i].second};
    std::memcpy(restoreMap_.data() + i * sizeof(unipair), &pair, sizeof pair);
  }
  return true;
}

namespace {

// The kernel adds entries to the map it has, so the old one is cleared first; if that fails,
// nothing is changed.
void SetUnicodeMap(int fd, unipair* pairs, size_t count) {
  unimapinit init{};
  if (::ioctl(fd, PIO_UNIMAPCLR, &init) != 0) return;
  unimapdesc desc{};
  desc.entry_ct = uint16_t(count);
  desc.entries = pairs;
  ::ioctl(fd, PIO_UNIMAP, &desc);
}

}  // namespace

bool VirtualConsole::LoadFont(const std::vector<uint8_t>& charGen, int height) {
  if (height < 1 || height > 32) return false;
  // Saved once only, or a second load would remember the program's own font as the one to put
  // back.
  if (!saved_) saved_ = SaveFont();
  if (!saved_) return false;
  std::vector<uint8_t> data = ConsoleGlyphs(charGen, height);
  console_font_op op{};
  op.op = KD_FONT_OP_SET;
  op.width = 8;
  op.height = unsigned(height);
  op.charcount = 256;
  op.data = data.data();
  if (::ioctl(fd_, KDFONTOP, &op) != 0) return false;
  // A unipair holds 16-bit code points, so larger ones are left out.
  std::vector<unipair> pairs;
  for (const auto& [cp, pos] : Cp437UnicodeMap())
    if (cp <= 0xFFFF) pairs.push_back(unipair{uint16_t(cp), pos});
  SetUnicodeMap(fd_, pairs.data(), pairs.size());
  loaded_ = true;
  return true;
}

// The saved data and saved_ stay, so a later LoadFont can be undone again from the same copy.
void VirtualConsole::RestoreFont() {
  if (!loaded_) return;
  console_font_op op{};
  op.op = KD_FONT_OP_SET;
  op.width = savedWidth_;
  op.height = savedHeight_;
  op.charcount = savedCount_;
  op.data = savedData_.data();
  ::ioctl(fd_, KDFONTOP, &op);
  if (!savedMap_.empty())
    SetUnicodeMap(fd_, reinterpret_cast<unipair*>(restoreMap_.data()), savedMap_.size());
  loaded_ = false;
}

#else  // no Linux console interface on this system

// Without the console interface no object is ever made, so the members below exist only to link.
std::unique_ptr<VirtualConsole> VirtualConsole::Open() { return nullptr; }
VirtualConsole::~VirtualConsole() {}
bool VirtualConsole::SaveFont() { return false; }
bool VirtualConsole::LoadFont(const std::vector<uint8_t>&, int) { return false; }
void VirtualConsole::RestoreFont() {}

#endif

}  // namespace machine::terminal
