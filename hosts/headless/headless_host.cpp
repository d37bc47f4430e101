// The headless host: script steps fed to the PC at its polls, a virtual
// clock, and the snapshot commands.
#include "hosts/headless/headless_host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "base/outside_text.h"
#include "machine/close_request.h"
#include "hosts/headless/snapshot.h"
#include "hosts/terminal_text.h"
#include "machine/input.h"
#include "machine/render.h"
#include "machine/video.h"

namespace machine {
namespace {

std::string ModeName(int mode) {
  char name[8];
  std::snprintf(name, sizeof name, "%02Xh", mode & 0xFF);
  return name;
}

std::string Where(const script::Step& step) {
  return "Zeile " + std::to_string(step.line) + " (" + step.source + ")";
}

// The most a script from a pipe, FIFO or device is read: far more than any
// script holds, and /dev/zero is not read until the memory runs out.
constexpr size_t kMostStreamedScript = size_t(64) << 20;

// Reads a whole script; the reason when it cannot. A file is read in one
// piece of its size, so a script too large for the memory throws (the
// program's clear end) and is never read in part; a pipe, FIFO or device
// (GLYPHRA_SCRIPT=/dev/stdin) up to its end. A directory is no script.
std::string ReadScriptFile(const std::string& path, std::string& text) {
  const std::string unreadable = "das Skript " + outside::Quoted(path) + " kann nicht gelesen werden";
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec || std::filesystem::is_directory(status)) return unreadable;
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return unreadable;
  if (std::filesystem::is_regular_file(status)) {
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return unreadable;
    text.resize(size_t(size));
    in.read(text.data(), std::streamsize(size));
    text.resize(size_t(in.gcount()));
  } else {
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
      text.append(chunk, size_t(in.gcount()));
      if (text.size() > kMostStreamedScript) return "das Skript " + outside::Quoted(path) + " endet nicht nach 64 MiB";
    }
  }
  return in.bad() ? unreadable : std::string();
}

}  // namespace

HeadlessHost::HeadlessHost(std::vector<script::Step> steps, HeadlessSettings settings)
    : steps_(std::move(steps)), settings_(std::move(settings)) {}

bool HeadlessHost::IsMouseStep(const script::Step& step) {
  using script::StepKind;
  return step.kind == StepKind::Move || step.kind == StepKind::Press || step.kind == StepKind::Release;
}

bool HeadlessHost::IsKeyStep(const script::Step& step) {
  return step.kind == script::StepKind::Key || step.kind == script::StepKind::Type;
}

bool HeadlessHost::Consumed(const script::Step& step) const {
  if (IsKeyStep(step)) return KeysWaiting() == 0;
  if (step.kind == script::StepKind::Wait) return clock_ >= waitUntil_;
  if (step.kind == script::StepKind::Close) return !CloseRequested();
  return returned_;
}

void HeadlessHost::Poll(PollReason reason) {
  clock_ += kPollMicroseconds;

  if (applied_) {
    const script::Step& step = steps_[current_];
    // The status read after this poll returns the step, unless older
    // button changes wait in the driver before it.
    if (IsMouseStep(step) && !returned_ && reason == PollReason::MouseStatus) {
      const int ownChange = step.kind == script::StepKind::Move ? 0 : 1;
      if (ButtonChangesWaiting() <= ownChange) returned_ = true;
      return;
    }
    if (!Consumed(step) && !MouseStepLetGo(step, reason)) {
      if (clock_ - waitingSince_ >= kStuckMicroseconds) {
        const char* what = IsKeyStep(step)                        ? "das Programm hat die Taste nicht gelesen"
                           : step.kind == script::StepKind::Close ? "das Programm hat die Bitte zu schließen nicht angenommen"
                                                                  : "das Programm hat die Maus nicht abgefragt";
        SwitchOff(Where(step) + " nach 10 s virtueller Zeit nicht angekommen (" + what + "): der PC wird ausgeschaltet");
      }
      return;
    }
    applied_ = false;
    // A typed text stays the current step until its last key is read.
    if (step.kind == script::StepKind::Type && typed_ + 1 < step.key.size()) {
      ++typed_;
    } else {
      typed_ = 0;
      ++current_;
    }
    // What follows a key never reaches the program at the mouse status read
    // that comes right after its key read: a person's hand cannot act
    // between the two reads of one pass of a loop, and by the next poll the
    // program has done its work with the key.
    if (IsKeyStep(step) && reason == PollReason::MouseStatus) return;
  }

  // Snapshots whose turn has come are taken at once; then one input step applies.
  while (current_ < steps_.size() && script::IsSnapshot(steps_[current_].kind)) TakeSnapshot(steps_[current_++]);
  if (current_ < steps_.size()) {
    Apply(steps_[current_], reason);
    return;
  }

  if (!usedUp_) {
    usedUp_ = true;
    usedUpAt_ = clock_;
  } else if (clock_ - usedUpAt_ >= kUsedUpMicroseconds) {
    SwitchOff("Skript zu Ende, und das Programm fragt nach 2 s virtueller Zeit noch immer ab: der PC wird ausgeschaltet");
  }
}

// A program that polls the keyboard after a mouse step without reading the
// mouse does not watch it now: the step goes to the driver as a person's
// hand would (a change of the buttons waits there for whenever the program
// looks again, or is dropped when the program changes its screen), and the
// script goes on. Without a mouse driver nothing reaches it, ever.
bool HeadlessHost::MouseStepLetGo(const script::Step& step, PollReason reason) {
  return IsMouseStep(step) && reason == PollReason::KeyboardPoll && MouseInstalled();
}

void HeadlessHost::Apply(const script::Step& step, PollReason reason) {
  applied_ = true;
  returned_ = false;
  waitingSince_ = clock_;
  int maxX, maxY;
  switch (step.kind) {
    case script::StepKind::Key:
      PushKey(step.key);
      break;
    case script::StepKind::Type:
      if (typed_ < step.key.size()) PushKey(std::string(1, step.key[typed_]));
      break;
    case script::StepKind::Wait:
      waitUntil_ = clock_ + step.microseconds;
      waitingSince_ = waitUntil_;
      break;
    case script::StepKind::Move:
      MouseVirtualRange(maxX, maxY);
      if (GetVideoMode() == kMode320x200x256) {
        x_ = std::clamp(2 * step.x, 0, maxX);
      } else {
        x_ = std::clamp(step.x, 0, maxX);
      }
      y_ = std::clamp(step.y, 0, maxY);
      break;
    case script::StepKind::Press:
      buttons_ |= step.button;
      break;
    case script::StepKind::Release:
      buttons_ &= ~step.button;
      break;
    case script::StepKind::Close:
      // As the window does: a program that does not hear of it ends at once.
      if (!HearsCloseRequests()) throw PowerOff(kWindowClosedExitCode, "Fenster geschlossen");
      RequestClose();
      break;
    default:
      break;
  }
  if (IsMouseStep(step)) {
    SetMouseState(x_, y_, buttons_);
    returned_ = reason == PollReason::MouseStatus;
  }
}

void HeadlessHost::Wait(uint32_t microseconds) { clock_ += microseconds; }

double HeadlessHost::SecondsSinceMidnight() { return std::fmod(double(clock_) / 1e6, 86400.0); }

void HeadlessHost::ProgramEnded() {
  for (size_t i = current_; i < steps_.size(); ++i) {
    if (script::IsSnapshot(steps_[i].kind)) TakeSnapshot(steps_[i]);
  }
  current_ = steps_.size();
  applied_ = false;
  if (settings_.screenOut != nullptr) {
    WriteTextScreen(GetVga(), settings_.screenOut);
    std::fflush(settings_.screenOut);
  }
}

void HeadlessHost::TakeSnapshot(const script::Step& step) {
  std::filesystem::path file(step.file);
  if (file.is_relative() && !settings_.snapshotDir.empty()) file = settings_.snapshotDir / file;

  const int mode = GetVideoMode();
  const bool textMode = IsTextMode(mode);
  std::string error;
  bool written = false;
  switch (step.kind) {
    case script::StepKind::Snap: {
      Frame frame;
      RenderFrame(frame);
      written = snapshot::WritePng(file, frame, error);
      break;
    }
    case script::StepKind::Pixels:
      if (textMode) Report(Where(step) + ": Modus " + ModeName(mode) + " ist ein Textmodus, die Datei bleibt leer");
      written = snapshot::WriteBytes(file, snapshot::PixelBytes(), error);
      break;
    case script::StepKind::Text:
      if (!textMode) Report(Where(step) + ": Modus " + ModeName(mode) + " ist ein Grafikmodus, die Datei bleibt leer");
      written = snapshot::WriteBytes(file, snapshot::TextScreen(), error);
      break;
    case script::StepKind::Charset:
      written = snapshot::WriteBytes(file, snapshot::CharsetBytes(), error);
      break;
    case script::StepKind::Dac:
      written = snapshot::WriteBytes(file, snapshot::DacBytes(), error);
      break;
    default:
      return;
  }
  if (!written) {
    snapshotFailed_ = true;
    Report(Where(step) + ": " + outside::Quoted(file.string()) + " " + error);
  }
}

void HeadlessHost::Report(const std::string& line) {
  if (settings_.report) {
    settings_.report(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
  }
}

void HeadlessHost::SwitchOff(const std::string& why) {
  Report(why);
  throw PowerOff(kSwitchOffExitCode, why);
}

std::unique_ptr<HeadlessHost> MakeHeadlessHostFromText(std::string_view text, HeadlessSettings settings,
                                                       std::string& error) {
  std::vector<script::Step> steps;
  if (!script::ParseScript(text, steps, error)) return nullptr;
  return std::make_unique<HeadlessHost>(std::move(steps), std::move(settings));
}

std::unique_ptr<HeadlessHost> MakeHeadlessHostFromFile(const std::string& scriptPath, HeadlessSettings settings,
                                                       std::string& error) {
  std::string text;
  if (!scriptPath.empty()) {
    error = ReadScriptFile(scriptPath, text);
    if (!error.empty()) return nullptr;
  }
  std::unique_ptr<HeadlessHost> host = MakeHeadlessHostFromText(text, std::move(settings), error);
  if (!host && !scriptPath.empty()) error = outside::Quoted(scriptPath) + ": " + error;
  return host;
}

}  // namespace machine
