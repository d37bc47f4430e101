// Menu action 7: deletes the chosen font after a typed confirmation that
// starts with j or J.
#include <string>

#include "editor/editor.h"
#include "machine/console.h"
#include "machine/cp437.h"
#include "machine/dosfs.h"

namespace ed {

void ActionDelete() {
  using machine::Cp437;
  fontName = PickFont(allFontsPattern);
  if (fontName.empty()) return;
  answer = machine::LineInput(Cp437("Wollen Sie diese Schrift wirklich löschen? : "));
  if (answer.empty() || (answer[0] != 'j' && answer[0] != 'J')) return;
  if (!machine::DeleteFile(fontName)) ShowFailure(Cp437("Die Schrift konnte nicht gelöscht werden!"));
}

}  // namespace ed
