// Reading and writing whole files on the host, gzip through zlib.
#include "convert/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "convert/font_model.h"

namespace fs = std::filesystem;

namespace convert {
namespace {

std::string Quoted(const fs::path& file) { return "»" + file.string() + "«"; }

std::string Reason(int error) {
  switch (error) {
    case ENOENT:
      return "nicht gefunden";
    case EACCES:
    case EPERM:
      return "keine Berechtigung";
    case EISDIR:
      return "ist ein Verzeichnis";
    case ENOTDIR:
      return "ein Teil des Pfades ist kein Verzeichnis";
    case ENOSPC:
      return "der Datenträger ist voll";
    case EROFS:
      return "nur lesbares Dateisystem";
    default:
      return std::strerror(error);
  }
}

}  // namespace

bool IsGzipName(const fs::path& file) {
  std::string ext = file.extension().string();
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".gz";
}

std::string Gunzip(const std::string& packed, const std::string& name) {
  z_stream stream{};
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
      inflateEnd(&stream);
      throw ConvertError("Die Datei " + name + " ist keine gültige gzip-Datei.");
    }
    out.append(buffer, sizeof buffer - stream.avail_out);
    if (out.size() > kMaxFileBytes) {
      inflateEnd(&stream);
      throw ConvertError("Die Datei " + name + " ist entpackt größer als 16 MiB; so große Schriften gibt es nicht.");
    }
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
  if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw ConvertError("zlib lässt sich nicht starten.");
  }
  std::string out(deflateBound(&stream, uLong(bytes.size())) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = uInt(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = uInt(out.size());
  const int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw ConvertError("Packen mit gzip ist misslungen.");
  return out;
}

std::string ReadInputFile(const fs::path& file) {
  std::error_code error;
  if (fs::is_directory(file, error)) throw ConvertError("Die Quelle " + Quoted(file) + " ist ein Verzeichnis.");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ConvertError("Die Quelle " + Quoted(file) + " lässt sich nicht lesen: " + Reason(errno) + ".");
  std::string bytes;
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, size_t(in.gcount()));
    if (bytes.size() > kMaxFileBytes) {
      throw ConvertError("Die Quelle " + Quoted(file) + " ist größer als 16 MiB; so große Schriften gibt es nicht.");
    }
  }
  if (in.bad()) throw ConvertError("Die Quelle " + Quoted(file) + " lässt sich nicht zu Ende lesen.");
  return IsGzipName(file) ? Gunzip(bytes, Quoted(file)) : bytes;
}

void WriteOutputFile(const fs::path& file, const std::string& bytes) {
  const std::string data = IsGzipName(file) ? Gzip(bytes) : bytes;
  std::error_code error;
  if (fs::is_directory(file, error)) throw ConvertError("Das Ziel " + Quoted(file) + " ist ein Verzeichnis.");

  const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  std::string temp = (dir / ("." + file.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) throw ConvertError("Das Ziel " + Quoted(file) + " lässt sich nicht schreiben: " + Reason(errno) + ".");
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int writeError = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      throw ConvertError("Das Ziel " + Quoted(file) + " lässt sich nicht schreiben: " + Reason(writeError) + ".");
    }
    done += size_t(n);
  }
  // An existing target keeps its permissions; a new one gets those of a plainly created file.
  struct stat old {};
  mode_t mode = 0;
  if (::stat(file.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  if (::close(fd) != 0 || std::rename(temp.c_str(), file.c_str()) != 0) {
    const int closeError = errno;
    ::unlink(temp.c_str());
    throw ConvertError("Das Ziel " + Quoted(file) + " lässt sich nicht schreiben: " + Reason(closeError) + ".");
  }
}

}  // namespace convert
