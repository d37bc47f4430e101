// Reading and writing whole files on the host, gzip through zlib.
#include "convert/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cctype>
#include <cerrno>

#include "convert/font_model.h"
#include "base/files/atomic_write.h"
#include "base/files/error_text.h"
#include "base/outside_text.h"

namespace fs = std::filesystem;

namespace convert {
namespace {

// Moves whole files between disk or the standard streams and strings in memory. ReadInputFile and
// WriteOutputFile unpack and pack when the name ends in .gz; the two standard stream functions
// pass bytes through unchanged and leave gzip to their caller. Input is held to kMaxFileBytes,
// both as read and as unpacked by Gunzip. Failures become ConvertErrors whose text names the file
// or stream, with the system's reason where there is one.
std::string Quoted(const fs::path& file) { return outside::Quoted(file.string()); }

std::string Reason(int error) { return files::ErrorText(error); }

}  // namespace

// Looks at the last extension only, in any letter case. A file called just ".gz" has no extension
// by the rules of std::filesystem and does not count.
bool IsGzipName(const fs::path& file) {
  std::string ext = file.extension().string();
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".gz";
}

std::string Gunzip(const std::string& packed, const std::string& name) {
  z_stream stream{};
  // 15 is the largest window, so any stream fits; the added 32 makes zlib detect a gzip or a zlib
  // header by itself.
  if (inflateInit2(&stream, 15 + 32) != Z_OK) throw ConvertError("zlib lässt sich nicht starten.");
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = uInt(packed.size());
  std::string out;
  char buffer[65536];
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) {
      // The stream has no destructor, so each throw in this loop has to release zlib's state
      // first.
      inflateEnd(&stream);
      throw ConvertError("Die Datei " + name + " ist keine gültige gzip-Datei.");
    }
    out.append(buffer, sizeof buffer - stream.avail_out);
    // Checked after each piece of at most 64 KiB, so a small file that unpacks to a huge one is
    // stopped soon after the limit instead of filling memory.
    if (out.size() > kMaxFileBytes) {
      inflateEnd(&stream);
      throw ConvertError("Die Datei " + name + " ist entpackt größer als 16 MiB; so große Schriften gibt es nicht.");
    }
    // Input used up, room left in the buffer and no end marker: the data was cut off. With a full
    // buffer zlib may still hold output, so the loop has to go round again.
    if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
      inflateEnd(&stream);
      throw ConvertError("Die Datei " + name + " ist abgeschnitten (gzip-Daten enden zu früh).");
    }
  }
  inflateEnd(&stream);
  return out;
}

std::string Gzip(const std::string& bytes) {
  z_stream stream{};
  // The added 16 asks for a gzip wrapper instead of a zlib one.
  if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw ConvertError("zlib lässt sich nicht starten.");
  }
  // Room for the worst case, so that the single deflate call below can finish. That is why any
  // status but Z_STREAM_END counts as failure there.
  std::string out(deflateBound(&stream, uLong(bytes.size())) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = uInt(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = uInt(out.size());
  const int status = deflate(&stream, Z_FINISH);
  // Cuts the worst-case buffer down to the bytes really written.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw ConvertError("Packen mit gzip ist misslungen.");
  return out;
}

std::string ReadInputFile(const fs::path& file) {
  // Opened without waiting, so a FIFO without a writer cannot hold the
  // program; only a regular file is read.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw ConvertError("Die Quelle " + Quoted(file) + " lässt sich nicht lesen: " + Reason(errno) + ".");
  // Closes the descriptor on every way out, including the throws below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  // Asks the open descriptor, not the path, so the checks hold for the very file that is read even
  // if the name is replaced meanwhile.
  if (::fstat(fd, &st) != 0) throw ConvertError("Die Quelle " + Quoted(file) + " lässt sich nicht lesen: " + Reason(errno) + ".");
  if (S_ISDIR(st.st_mode)) throw ConvertError("Die Quelle " + Quoted(file) + " ist ein Verzeichnis.");
  if (!S_ISREG(st.st_mode)) {
    throw ConvertError("Die Quelle " + Quoted(file) + " ist keine gewöhnliche Datei (ein Gerät, eine FIFO oder ein Socket); gelesen werden nur Dateien.");
  }
  // Turns a large file away before a byte of it is read or memory is reserved.
  if (uintmax_t(st.st_size) > kMaxFileBytes) {
    throw ConvertError("Die Quelle " + Quoted(file) + " ist größer als 16 MiB; so große Schriften gibt es nicht.");
  }
  std::string bytes;
  bytes.reserve(size_t(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal may interrupt the read before any data came; that is no error, so it is tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw ConvertError("Die Quelle " + Quoted(file) + " lässt sich nicht zu Ende lesen: " + Reason(errno) + ".");
    if (n == 0) break;
    bytes.append(buffer, size_t(n));
    // Checked again, as the file may have grown since its size was taken.
    if (bytes.size() > kMaxFileBytes) {
      throw ConvertError("Die Quelle " + Quoted(file) + " ist größer als 16 MiB; so große Schriften gibt es nicht.");
    }
  }
  // Goes by the name alone. A packed font without .gz is returned still packed, and ReadFont
  // recognises it by its first bytes.
  return IsGzipName(file) ? Gunzip(bytes, Quoted(file)) : bytes;
}

// Input may come through a pipe and has no size to ask for beforehand, so the limit is checked
// after each read.
std::string ReadStandardInput() {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw ConvertError("Die Standardeingabe lässt sich nicht lesen: " + Reason(errno) + ".");
    if (n == 0) break;
    bytes.append(buffer, size_t(n));
    if (bytes.size() > kMaxFileBytes) {
      throw ConvertError("Die Standardeingabe ist größer als 16 MiB; so große Schriften gibt es nicht.");
    }
  }
  return bytes;
}

void WriteStandardOutput(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // One call may take only part of the data: if 65536 of 100000 bytes go out, the next call
    // starts there with the remaining 34464.
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 counts as failure too, since the loop would otherwise never advance.
    if (n <= 0) throw ConvertError("Die Standardausgabe lässt sich nicht schreiben: " + Reason(errno) + ".");
    done += size_t(n);
  }
}

void WriteOutputFile(const fs::path& file, const std::string& bytes, std::vector<std::string>* notices) {
  const std::string data = IsGzipName(file) ? Gzip(bytes) : bytes;
  const files::SaveResult saved = files::SaveFile(file, data);
  // The content is saved and only attributes are missing, so this is a warning and not an error. A
  // caller that passes no list does not get it.
  if (saved.error == 0 && saved.attributesError != 0 && notices != nullptr) {
    notices->push_back("Warnung: " + Quoted(file) +
                       " hat nicht alle erweiterten Attribute und Zugriffsrechte (ACL) der alten Datei bekommen: " +
                       Reason(saved.attributesError) + ".");
  }
  if (saved.error == 0) return;
  // Must come before the other errors: here the new file is already in place, and the texts below
  // would say that nothing was written.
  if (saved.renamed) {
    throw ConvertError("Das Ziel " + Quoted(file) + " ist geschrieben, aber sein Verzeichnis ließ sich nicht auf den " +
                       "Datenträger bringen (" + Reason(saved.error) + "): nach einem Stromausfall kann es den alten " +
                       "Inhalt haben. Bitte den Datenträger prüfen und noch einmal umwandeln.");
  }
  if (saved.error == EISDIR) throw ConvertError("Das Ziel " + Quoted(file) + " ist ein Verzeichnis.");
  std::error_code noFolder;
  // ENOENT has two causes that need different advice. current_path fails when the working
  // directory itself is gone, which matters only for a relative target; otherwise the target's own
  // folder is missing.
  if (saved.error == ENOENT && file.is_relative() && fs::current_path(noFolder).empty() && noFolder) {
    throw ConvertError("Das aktuelle Verzeichnis gibt es nicht mehr (gelöscht?), so lässt sich das Ziel " + Quoted(file) +
                       " nicht darin anlegen; bitte in einem vorhandenen Verzeichnis starten.");
  }
  if (saved.error == ENOENT) {
    throw ConvertError("Das Verzeichnis für das Ziel " + Quoted(file) +
                       " gibt es nicht (mehr, gelöscht?); bitte ein vorhandenes Verzeichnis angeben.");
  }
  throw ConvertError("Das Ziel " + Quoted(file) + " lässt sich nicht schreiben: " + Reason(saved.error) + ".");
}

}  // namespace convert
