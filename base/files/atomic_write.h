#pragma once
// Saving a whole file so that a failure, a kill or a power cut never leaves
// it half written: the new content goes to a temporary file beside the file,
// is flushed to the disk, and is renamed over it; then the folder is flushed.
//
// A symbolic link is followed to the file it names (the temporary file is
// made beside that file), so the link stays a link. The file keeps its
// mode bits, its extended attributes and ACL where the file system takes
// them, and its owner and group where the saving user may set them.
// Other hard links of the file keep the old content: the name gets a new file.
// A target that is a directory, a device, a FIFO or a socket is refused and
// left as it is, and so is a file the user may not write (EACCES), though the
// folder would let the rename replace it.
//
// Temporary files are named after the target (".NAME.glyphra-N.tmp", or
// ".glyphra-HASH-N.tmp" when the name is too long for that) and locked while
// they are written, so one that a killed save left behind is known by its
// missing lock and removed at the next save of the same target. Where no
// lock can be had (ENOLCK), the save fails and leaves no temporary file.
#include <filesystem>
#include <string>
#include <string_view>

namespace files {

// The error value for a target that exists but is no regular file.
inline constexpr int kNotARegularFile = -1;

// The error value for a save that found every temporary name taken by
// other running saves of the same file.
inline constexpr int kNoTemporaryName = -2;

// How many temporary names a save tries before it gives up.
inline constexpr int kTemporaryNames = 100;

// What a save did.
struct SaveResult {
  // 0 when the content is written and flushed to the disk, else the errno
  // of what failed (or kNotARegularFile, kNoTemporaryName).
  int error = 0;
  // The error came after the rename, from flushing the folder: the file
  // has the new content, but after a power cut it may have the old one.
  // Otherwise a failed save leaves the target as it was and no temporary file.
  bool renamed = false;
  // 0, or the errno of an extended attribute (an ACL is one) of the old file
  // that the new one could not be given; the save still counts.
  int attributesError = 0;
};

// Writes `bytes` as the whole content of `target`. The file keeps its
// mode bits, and its extended attributes and ACL where they can be carried.
SaveResult SaveFile(const std::filesystem::path& target, std::string_view bytes);

// SaveFile's error alone: 0 when the save is complete.
int WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Makes a write past the file size limit (ulimit -f) fail with EFBIG, as on
// a full disk, instead of ending the program by SIGXFSZ: a save then fails
// with a clear line and the program keeps what it holds. Programs call it
// once at their start.
void LetWritesPastTheSizeLimitFail();

// The file that `path` stands for once its symbolic links are followed (the
// path itself when it is no link, or names nothing yet). 0, or an errno
// (ELOOP for a loop of links).
int FollowLinks(const std::filesystem::path& path, std::filesystem::path& file);

// The temporary name number `index` for the file named `fileName` in a
// folder that allows names of up to `nameMax` bytes.
std::string TemporaryName(const std::string& fileName, int index, long nameMax);

}  // namespace files
