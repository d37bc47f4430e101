// German words for errno values.
#include "base/files/error_text.h"

#include <cerrno>

#include "base/files/atomic_write.h"

namespace files {

// Maps one error number to a fixed German phrase without a capital or full stop of its own, ready
// to follow a name or path. The two negative constants from atomic_write.h share the switch with
// errno values, which are positive, so a SaveResult's error can be passed in unchanged.
std::string ErrorText(int error) {
  switch (error) {
    case kNotARegularFile: return "ist keine gewöhnliche Datei (ein Gerät, eine FIFO oder ein Socket)";
    case kNoTemporaryName: return "jeder Name für eine Zwischendatei ist von einer laufenden Sicherung belegt";
    case ENOENT: return "nicht gefunden";
    case EACCES:
    case EPERM: return "keine Berechtigung";
    case EISDIR: return "ist ein Verzeichnis";
    case ENOTDIR: return "ein Teil des Pfades ist kein Verzeichnis";
    case ENOSPC: return "der Datenträger ist voll";
    case EDQUOT: return "das Speicherkontingent ist erschöpft";
    case EFBIG: return "die Datei würde zu groß";
    case EROFS: return "nur lesbares Dateisystem";
    case EIO: return "Ein-/Ausgabefehler des Datenträgers";
    case ENAMETOOLONG: return "der Name ist zu lang";
    case ELOOP: return "zu viele symbolische Verknüpfungen hintereinander";
    case EEXIST: return "gibt es schon";
    case ENOTEMPTY: return "das Verzeichnis ist nicht leer";
    case EBUSY: return "wird gerade benutzt";
    case ETXTBSY: return "ist ein laufendes Programm";
    case EXDEV: return "liegt auf einem anderen Datenträger";
    case EMFILE:
    case ENFILE: return "zu viele offene Dateien";
    case ENOMEM: return "zu wenig Speicher";
    case ENXIO:
    case ENODEV: return "kein solches Gerät";
    // EWOULDBLOCK is the same number on Linux, so a label for it beside this one would be a
    // duplicate case and not compile.
    case EAGAIN: return "vorübergehend nicht verfügbar";
    case EINTR: return "unterbrochen";
    case EPIPE: return "der Empfänger hat die Verbindung geschlossen";
    case EINVAL: return "ungültige Angabe";
    case EBADF: return "ungültige Dateinummer";
    case ESTALE: return "die Datei im Netz ist nicht mehr gültig";
    case EOPNOTSUPP: return "vom Dateisystem nicht unterstützt";
    case ENOLCK: return "das Dateisystem gibt keine Dateisperre";
    // Zero has no case of its own and would read "Systemfehler 0", so callers ask only after a
    // failure.
    default: return "Systemfehler " + std::to_string(error);
  }
}

}  // namespace files
