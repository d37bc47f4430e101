// The browser build's one module: every program of the kit, chosen by the
// page with the first argument ("editor", "demo-shapes", ...), the others
// passed on as its command line. The editor runs in the user's folder,
// every other program in demos/ beside FONTS/, as ./kit.sh run does.
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "bench/web/frames_program.h"
#include "demos/browse/demo_browse.h"
#include "demos/chooser/demo_chooser.h"
#include "demos/menu/demo_menu.h"
#include "demos/shapes/demo_shapes.h"
#include "demos/textmode/demo_textmode.h"
#include "demos/viewer/demo_viewer.h"
#include "demos/widths/demo_widths.h"
#include "editor/editor.h"
#include "hosts/boot.h"
#include "tests/probe/probe.h"
#include "textmode/textfont.h"

namespace {

struct Program {
  const char* name;
  int (*run)();
  const char* folder;
};

// The page lists the first nine; the probe and the frame benchmark serve
// the browser tests and bench/.
constexpr Program kPrograms[] = {
    {"editor", RunEditor, "/kit/my-fonts"},
    {"textfont", RunTextfont, "/kit/demos"},
    {"demo-widths", RunDemoWidths, "/kit/demos"},
    {"demo-menu", RunDemoMenu, "/kit/demos"},
    {"demo-chooser", RunDemoChooser, "/kit/demos"},
    {"demo-browse", RunDemoBrowse, "/kit/demos"},
    {"demo-viewer", RunDemoViewer, "/kit/demos"},
    {"demo-shapes", RunDemoShapes, "/kit/demos"},
    {"demo-textmode", RunDemoTextmode, "/kit/demos"},
    {"glyphra-probe", RunProbe, "/kit/demos"},
    {"bench-frames", RunFramesBenchmark, "/kit/demos"},
};

// Tells the page that the program ended, with its exit code.
void Ended(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  EM_ASM({ if (Module.onProgramEnded) Module.onProgramEnded($0); }, code);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view wanted = argc > 1 ? argv[1] : "";
  for (const Program& program : kPrograms) {
    if (wanted != program.name) continue;
    if (chdir(program.folder) != 0) {
      std::fprintf(stderr, "%s: der Ordner %s fehlt.\n", program.name, program.folder);
      Ended(1);
      return 1;
    }
    const int code = machine::BootProgram(program.name, argc - 1, argv + 1, program.run);
    Ended(code);
    return code;
  }
  std::fprintf(stderr, "Kein Programm \"%.*s\".\n", int(wanted.size()), wanted.data());
  Ended(2);
  return 2;
}
