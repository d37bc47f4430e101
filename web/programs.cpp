// The browser build's module: every program of the kit, chosen by the page
// with the first argument ("editor", "demo-shapes", ...), the others passed
// on as its command line. The editor runs in the user's folder, every other
// program in demos/ beside FONTS/, as ./kit.sh run does. The module of the
// browser tests also has the test probe and the frame benchmark.
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "hosts/boot.h"
#include "kit_programs.h"
#ifdef GLYPHRA_WEB_TEST_PROGRAMS
#include "bench/web/frames_program.h"
#include "tests/probe/probe.h"
#endif

namespace {

#ifdef GLYPHRA_WEB_TEST_PROGRAMS
// They serve the browser tests and bench/.
constexpr KitProgram kTestPrograms[] = {
    {"glyphra-probe", RunProbe, "/kit/demos"},
    {"bench-frames", RunFramesBenchmark, "/kit/demos"},
};
#endif

// The program of that name, or nullptr.
const KitProgram* FindProgram(std::string_view name) {
  for (const KitProgram& program : kKitPrograms) {
    if (name == program.name) return &program;
  }
#ifdef GLYPHRA_WEB_TEST_PROGRAMS
  for (const KitProgram& program : kTestPrograms) {
    if (name == program.name) return &program;
  }
#endif
  return nullptr;
}

// Tells the page that the program ended, with its exit code.
void Ended(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  EM_ASM({ if (Module.onProgramEnded) Module.onProgramEnded($0); }, code);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view wanted = argc > 1 ? argv[1] : "";
  const KitProgram* program = FindProgram(wanted);
  if (program == nullptr) {
    std::fprintf(stderr, "Kein Programm \"%.*s\".\n", int(wanted.size()), wanted.data());
    Ended(2);
    return 2;
  }
  if (chdir(program->folder) != 0) {
    std::fprintf(stderr, "%s: der Ordner %s fehlt.\n", program->name, program->folder);
    Ended(1);
    return 1;
  }
  const int code = machine::BootProgram(program->name, argc - 1, argv + 1, program->run);
  Ended(code);
  return code;
}
