// The web host: the PC's picture in the page's canvas, its keyboard and its
// mouse, in the browser build. The program runs as one long call that
// sleeps through ASYNCIFY whenever the page must get a turn: at least every
// 16 ms while the program is busy (so the page paints and events arrive),
// and in long slices that any input ends at once while the program polls
// and nothing happens, so a waiting program costs almost no CPU.
//
// The page (web/index.html) owns the elements: a stage (#stage) that the
// picture is letterboxed into, the picture's canvas (#screen) and above it
// the pointer's canvas (#pointer). Its script forwards key, pointer and
// wheel events to glyphra_web_key, glyphra_web_pointer and glyphra_web_wheel
// below.
#include "hosts/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "machine/close_request.h"
#include "hosts/input_translation.h"
#include "hosts/local_clock.h"
#include "hosts/pacing.h"
#include "hosts/picture_overlay.h"
#include "hosts/picture_watch.h"
#include "hosts/terminal_text.h"
#include "hosts/web/web_keys.h"
#include "machine/input.h"
#include "machine/render.h"
#include "machine/video.h"

namespace machine {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Sleeps `ms` (0: only lets the page have its turn); with `wakeOnInput`,
// the next key or pointer event ends the sleep early.
// JavaScript inside the EM_JS bodies is no C++: the formatter keeps off.
// clang-format off
EM_ASYNC_JS(void, WebSleep, (int ms, int wakeOnInput), {
  await new Promise(function(resolve) {
    var timer = null;
    var done = function() {
      if (timer !== null) clearTimeout(timer);
      if (Module.glyphraWake === done) Module.glyphraWake = null;
      resolve();
    };
    if (wakeOnInput) Module.glyphraWake = done;
    if (ms > 0) {
      timer = setTimeout(done, ms);
    } else {
      // A message comes back at once; setTimeout(0) would wait 4 ms or more.
      var channel = new MessageChannel();
      channel.port1.onmessage = done;
      channel.port2.postMessage(0);
    }
  });
});

// The stage's size in CSS pixels.
EM_JS(int, WebStageWidth, (), { var s = document.getElementById('stage'); return s ? s.clientWidth : 0; });
EM_JS(int, WebStageHeight, (), { var s = document.getElementById('stage'); return s ? s.clientHeight : 0; });

// Puts both canvases over the picture area of the stage, `w` x `h` pixels
// large (the frame's size), shown scaled with square corners.
EM_JS(void, WebPlaceCanvases, (int x, int y, int areaW, int areaH, int w, int h), {
  ['screen', 'pointer'].forEach(function(id) {
    var c = document.getElementById(id);
    if (!c) return;
    if (c.width !== w) c.width = w;
    if (c.height !== h) c.height = h;
    c.style.left = x + 'px';
    c.style.top = y + 'px';
    c.style.width = areaW + 'px';
    c.style.height = areaH + 'px';
  });
});

// Rows first..last of the frame (RGBA bytes, w x h, in the module's memory)
// into the picture's canvas. The ImageData is a view of that memory, made
// again only when the frame moves or the memory grows: nothing is copied on
// the way but by putImageData itself, and only the rows given.
EM_JS(void, WebShowFrame, (const uint8_t* rgba, int w, int h, int first, int last), {
  var c = document.getElementById('screen');
  if (!c) return;
  var ctx = Module.glyphraScreenContext;
  if (!ctx || ctx.canvas !== c) ctx = Module.glyphraScreenContext = c.getContext('2d');
  var image = Module.glyphraImage;
  if (!image || image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== rgba || image.width !== w ||
      image.height !== h) {
    image = Module.glyphraImage = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h);
  }
  ctx.putImageData(image, 0, 0, 0, first, w, last - first + 1);
  if (!Module.glyphraFirstFrame) {
    Module.glyphraFirstFrame = performance.now();
    if (Module.onFirstFrame) Module.onFirstFrame();
  }
});

// The pointer's canvas: cleared, then (when `visible`) the arrow image
// (RGBA, w x h) with its tip at frame pixel (x, y).
EM_JS(void, WebShowPointer, (int visible, int x, int y, const uint8_t* arrow, int w, int h), {
  var c = document.getElementById('pointer');
  if (!c) return;
  var ctx = c.getContext('2d');
  ctx.clearRect(0, 0, c.width, c.height);
  if (!visible) return;
  if (!Module.glyphraArrow) {
    var image = document.createElement('canvas');
    image.width = w;
    image.height = h;
    image.getContext('2d').putImageData(
        new ImageData(new Uint8ClampedArray(HEAPU8.slice(arrow, arrow + w * h * 4).buffer), w, h), 0, 0);
    Module.glyphraArrow = image;
  }
  ctx.drawImage(Module.glyphraArrow, x, y);
});

// What the host measured, for the page and the benchmarks: frames
// presented per mode (and whether the whole picture changed or some of its
// rows: "19/whole", "19/rows"), the milliseconds they took, and of those the
// milliseconds of rendering.
EM_JS(void, WebCountFrame, (int mode, int whole, double ms, double renderMs), {
  var s = Module.glyphraFrames || (Module.glyphraFrames = {});
  var key = mode + (whole ? '/whole' : '/rows');
  var m = s[key] || (s[key] = {frames: 0, ms: 0, renderMs: 0});
  m.frames++;
  m.ms += ms;
  m.renderMs += renderMs;
});

// The user's folder goes to IndexedDB; a save while one runs is queued.
EM_JS(void, WebSyncFiles, (), {
  if (Module.glyphraSyncFiles) Module.glyphraSyncFiles();
});
// clang-format on

// 0x00RRGGBB as the bytes R, G, B, 255: one 32-bit word a pixel, which
// WebAssembly's little-endian memory lays out as the canvas wants it.
void ToRgba(const Frame& frame, std::vector<uint32_t>& rgba) {
  static_assert(std::endian::native == std::endian::little);
  rgba.resize(frame.rgb.size());
  uint32_t* out = rgba.data();
  for (uint32_t p : frame.rgb) *out++ = InOrder(p, PixelOrder::Rgba);
}

const uint8_t* Bytes(const std::vector<uint32_t>& words) { return reinterpret_cast<const uint8_t*>(words.data()); }

struct PointerState {
  bool visible = false;
  int fx = 0, fy = 0;  // the tip, in frame pixels
  bool operator==(const PointerState&) const = default;
};

class WebHost;
WebHost* activeHost = nullptr;

class WebHost final : public Host {
 public:
  explicit WebHost(std::string programName) : programName_(std::move(programName)) {
    activeHost = this;
    lastYield_ = lastActivity_ = Clock::now();
    MakeArrow();
  }
  ~WebHost() override {
    if (activeHost == this) activeHost = nullptr;
  }

  void Poll(PollReason reason) override {
    const auto now = Clock::now();
    if (now - lastPresent_ >= pacing::kPresentInterval) {
      lastPresent_ = now;
      if (PresentIfChanged())
        lastActivity_ = now;
      else if (inputSeen_)
        ++settledChecks_;
    }
    const auto sleep = IdleSleep(now - lastActivity_);
    if (sleep > 0ms) {
      WebSleep(int(sleep.count()), 1);
      lastYield_ = Clock::now();
    } else if (now - lastYield_ >= pacing::kPresentInterval) {
      WebSleep(0, 0);
      lastYield_ = Clock::now();
    }
    FeedKeys();
    if (reason == PollReason::MouseStatus) FeedMouse();
    // The last input is seen once it is consumed: a key read from the BIOS
    // buffer, a pointer event returned by a status read.
    if (pendingKeys_.empty() && ButtonChangesWaiting() == 0 && KeysWaiting() == 0 &&
        (!lastInputWasPointer_ || reason == PollReason::MouseStatus))
      inputSeen_ = true;
  }

  // Presentation checks that found the picture unchanged since the program
  // saw the last input: the tests give the next input (or read the picture)
  // once the program has seen the last and shows what it made of it.
  int SettledChecks() const { return settledChecks_; }

  void Wait(uint32_t microseconds) override {
    const auto deadline = Clock::now() + std::chrono::microseconds(microseconds);
    PresentIfChanged();
    lastPresent_ = Clock::now();
    for (;;) {
      const auto left = deadline - Clock::now();
      if (left <= 0s) break;
      // A browser's timer fires 4 ms late or more: it covers the wait but its
      // last milliseconds, which pass in turns given to the page at once.
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
      if (ms < 1 && Clock::now() - lastYield_ < pacing::kPresentInterval) continue;
      WebSleep(ms > kTimerLateness ? int(ms - kTimerLateness) : 0, 0);
      lastYield_ = Clock::now();
    }
  }

  double SecondsSinceMidnight() override { return LocalSecondsSinceMidnight(); }

  void ModeChanged() override { mustPresent_ = true; }
  void CharSetLoaded() override { mustPresent_ = true; }
  void FilesChanged() override { WebSyncFiles(); }

  // The page shows the last picture; what the text screen shows goes to
  // standard output, which the page writes below the canvas.
  void ProgramEnded() override {
    PresentIfChanged();
    WriteTextScreen(GetVga(), stdout);
    std::fflush(stdout);
  }

  // From the page's event handlers (while the program sleeps).
  bool Key(const std::string& key, hostinput::Modifiers mod, bool meta) {
    web::KeyResult result = web::KeyDown(key, mod, meta);
    for (std::string& k : result.keys) pendingKeys_.push_back(std::move(k));
    if (!result.keys.empty()) {
      Input(false);
    }
    return result.takeFromBrowser;
  }

  // The wheel turned by `notches` (positive: away from the person), as
  // the window host takes it: cursor keys Up and Down.
  void Wheel(float notches) {
    std::vector<std::string> keys = wheel_.Turn(notches);
    for (std::string& k : keys) pendingKeys_.push_back(std::move(k));
    if (!keys.empty()) Input(false);
  }

  // (x, y) in units of the picture's size w x h: any fine grid the page
  // measures in, so a pointer between two CSS pixels keeps its place.
  void Pointer(int x, int y, int w, int h, int buttons) {
    Input(true);
    pointerX_ = x;
    pointerY_ = y;
    pictureW_ = w;
    pictureH_ = h;
    // The mouse driver keeps each change of the buttons where it happened.
    if (buttons != held_) {
      held_ = buttons;
      int vx, vy;
      PictureToVirtual(x, y, vx, vy);
      SetMouseState(vx, vy, held_);
    }
  }

 private:
  static constexpr long long kTimerLateness = 5;  // ms

  // As the window host sleeps, but once nothing has happened for a second
  // in slices of 100 ms, after five seconds of 250 ms (each wake-up of the
  // tab costs far more than a native one): every input ends a sleep at
  // once, and a new picture ends the quiet, so only a program that watches
  // the clock while it polls sees the longer slices.
  static std::chrono::milliseconds IdleSleep(Clock::duration quiet) {
    if (quiet >= 5s) return 250ms;
    if (quiet >= 1s) return 100ms;
    return pacing::IdleSleep(quiet);
  }

  void Input(bool pointer) {
    lastActivity_ = Clock::now();
    lastInputWasPointer_ = pointer;
    inputSeen_ = false;
    settledChecks_ = 0;
  }

  // Keys reach the BIOS buffer at polls, as the window host's do; a full
  // buffer drops the key, as the BIOS does.
  void FeedKeys() {
    while (!pendingKeys_.empty()) {
      PushKey(pendingKeys_.front());
      pendingKeys_.pop_front();
    }
  }

  void PictureToVirtual(int x, int y, int& vx, int& vy) const {
    int maxX, maxY;
    MouseVirtualRange(maxX, maxY);
    hostinput::WindowToVirtual(hostinput::Area{0, 0, pictureW_, pictureH_}, maxX, maxY, x, y, vx, vy);
  }

  void FeedMouse() {
    int vx, vy;
    PictureToVirtual(pointerX_, pointerY_, vx, vy);
    SetMouseState(vx, vy, held_);
  }

  PointerState CurrentPointer() const {
    PointerState p;
    p.visible = MousePointerVisible();
    if (p.visible) {
      int vx, vy, maxX, maxY;
      PictureToVirtual(pointerX_, pointerY_, vx, vy);
      MouseVirtualRange(maxX, maxY);
      hostpicture::VirtualToFrame(frame_, maxX, maxY, vx, vy, p.fx, p.fy);
    }
    return p;
  }

  bool PresentIfChanged() {
    const bool pictureChanged = watch_.Changed(GetVga());
    const int w = WebStageWidth(), h = WebStageHeight();
    const bool stageChanged = w != placedW_ || h != placedH_;
    if (pictureChanged || mustPresent_ || stageChanged) {
      Present();
      if (pictureW_ == 0) {  // no pointer event yet: the pointer in the middle
        const hostinput::Area a = hostinput::Letterbox(w, h);
        pictureW_ = a.w;
        pictureH_ = a.h;
        pointerX_ = a.w / 2;
        pointerY_ = a.h / 2;
      }
    }
    const PointerState pointer = CurrentPointer();
    if (pointer == pointerShown_ && !pictureChanged && !mustPresent_ && !stageChanged) return false;
    if (pointer != pointerShown_ || stageChanged) {
      WebShowPointer(pointer.visible, pointer.fx, pointer.fy, Bytes(arrow_), arrowW_, arrowH_);
      pointerShown_ = pointer;
    }
    mustPresent_ = false;
    return true;
  }

  // Renders and hands to the canvas only the rows that changed, in the
  // canvas's byte order, straight into the memory its ImageData views.
  void Present() {
    const auto start = std::chrono::steady_clock::now();
    const Vga& vga = GetVga();
    int first, last, w, h;
    watch_.TakeChangedRows(first, last);
    FrameSize(w, h);
    if (w <= 0 || h <= 0) return;
    if (mustPresent_ || frame_.width != w || frame_.height != h) first = 0, last = h - 1;
    first = std::max(first, 0);
    last = std::min(last, h - 1);
    if (first <= last) {
      RenderFrameRows(frame_, first, last, PixelOrder::Rgba);
      hostpicture::DrawTextCursor(frame_, vga, PixelOrder::Rgba);
    }
    const auto rendered = std::chrono::steady_clock::now();
    const int stageW = WebStageWidth(), stageH = WebStageHeight();
    const hostinput::Area a = hostinput::Letterbox(stageW, stageH);
    if (stageW != placedW_ || stageH != placedH_ || w != placedFrameW_ || h != placedFrameH_) {
      if (w != placedFrameW_ || h != placedFrameH_) first = 0, last = h - 1;  // a resized canvas is blank
      WebPlaceCanvases(a.x, a.y, a.w, a.h, w, h);
      placedW_ = stageW;
      placedH_ = stageH;
      placedFrameW_ = w;
      placedFrameH_ = h;
      pointerShown_ = PointerState{};  // the pointer's canvas was cleared by the resize
      pointerShown_.fx = -1;
    }
    if (first > last) return;
    WebShowFrame(reinterpret_cast<const uint8_t*>(frame_.rgb.data()), w, h, first, last);
    const auto milliseconds = [](auto duration) { return std::chrono::duration<double, std::milli>(duration).count(); };
    WebCountFrame(vga.mode, first == 0 && last == h - 1, milliseconds(std::chrono::steady_clock::now() - start),
                  milliseconds(rendered - start));
  }

  // The window host's arrow as an image: its pixels over a transparent ground.
  void MakeArrow() {
    constexpr uint32_t kGround = 0xFF000000;  // no colour DrawPointer writes
    Frame arrow;
    arrow.width = arrowW_;
    arrow.height = arrowH_;
    arrow.rgb.assign(size_t(arrowW_) * arrowH_, kGround);
    hostpicture::DrawPointer(arrow, 0, 0);
    ToRgba(arrow, arrow_);
    for (size_t i = 0; i < arrow.rgb.size(); ++i)
      if (arrow.rgb[i] == kGround) arrow_[i] = 0;  // transparent
  }

  std::string programName_;
  Frame frame_;  // in the canvas's byte order (PixelOrder::Rgba)
  std::vector<uint32_t> arrow_;
  int arrowW_ = 12, arrowH_ = 19;
  hostpicture::PictureWatch watch_;
  PointerState pointerShown_;
  bool mustPresent_ = true;
  int placedW_ = -1, placedH_ = -1, placedFrameW_ = 0, placedFrameH_ = 0;
  Clock::time_point lastPresent_{}, lastYield_, lastActivity_;
  int pointerX_ = 0, pointerY_ = 0, pictureW_ = 0, pictureH_ = 0;  // the pointer on the picture
  int held_ = 0;  // the buttons held, as the page's events tell
  std::deque<std::string> pendingKeys_;
  hostinput::WheelToKeys wheel_;
  bool lastInputWasPointer_ = false;
  bool inputSeen_ = true;  // before any input: the program's start counts as seen
  int settledChecks_ = 0;
};

}  // namespace

std::unique_ptr<Host> MakeWebHost(const std::string& programName, std::string&) {
  return std::make_unique<WebHost>(programName);
}

}  // namespace machine

// The page's event handlers call these while the program sleeps.
extern "C" {

// KeyboardEvent.key (UTF-8) and its modifiers (bits: 1 Shift, 2 Ctrl,
// 4 Alt, 8 Meta). Returns 1 when the page keeps the key from the browser.
EMSCRIPTEN_KEEPALIVE int glyphra_web_key(const char* key, int modifiers) {
  if (machine::activeHost == nullptr || key == nullptr) return 0;
  machine::hostinput::Modifiers mod;
  mod.shift = modifiers & 1;
  mod.ctrl = modifiers & 2;
  mod.alt = modifiers & 4;
  return machine::activeHost->Key(key, mod, (modifiers & 8) != 0) ? 1 : 0;
}

// The wheel turned by `notches` (positive: away from the person). Returns
// 1 when the page keeps the wheel from the browser: while a program runs,
// it scrolls the program, not the page.
EMSCRIPTEN_KEEPALIVE int glyphra_web_wheel(double notches) {
  if (machine::activeHost == nullptr) return 0;
  machine::activeHost->Wheel(float(notches));
  return 1;
}

// 1 while the running program would hear of its window being closed (the
// editor, while an editing screen holds its work): the page then asks
// before the tab is closed or left.
EMSCRIPTEN_KEEPALIVE int glyphra_web_holds_work() {
  return machine::activeHost != nullptr && machine::HearsCloseRequests() ? 1 : 0;
}

// SettledChecks of the running program's host (-1 when none runs).
EMSCRIPTEN_KEEPALIVE int glyphra_web_settled() {
  return machine::activeHost != nullptr ? machine::activeHost->SettledChecks() : -1;
}

// The pointer at (x, y) from the picture's top left, in units of which the
// picture is w x h (the page counts 1/256 CSS pixels), and the buttons held
// (bits: 1 left, 2 right, 4 middle).
EMSCRIPTEN_KEEPALIVE void glyphra_web_pointer(int x, int y, int w, int h, int buttons) {
  if (machine::activeHost != nullptr) machine::activeHost->Pointer(x, y, w, h, buttons);
}

}  // extern "C"
