// Key, text and mouse translations of the window host.
#include "hosts/window/window_input.h"

#include <SDL_mouse.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "machine/input.h"
#include "machine/video.h"

namespace w = machine::window;

namespace {

std::string Ext(int scan) { return std::string(1, '\0') + char(scan); }

TEST(WindowKeys, SpecialKeysBecomeCodesOrScanCodes) {
  struct Case {
    SDL_Keycode key;
    uint16_t mod;
    std::string expected;
  };
  const Case cases[] = {
      // clang-format off
      {SDLK_RETURN, KMOD_NONE, "\r"},      {SDLK_KP_ENTER, KMOD_NUM, "\r"},
      {SDLK_ESCAPE, KMOD_NONE, "\x1b"},    {SDLK_BACKSPACE, KMOD_NONE, "\b"},
      {SDLK_TAB, KMOD_NONE, "\t"},         {SDLK_TAB, KMOD_LSHIFT, Ext(15)},
      {SDLK_F1, KMOD_NONE, Ext(59)},       {SDLK_F7, KMOD_NONE, Ext(65)},
      {SDLK_F10, KMOD_NONE, Ext(68)},      {SDLK_F11, KMOD_NONE, Ext(133)},
      {SDLK_F12, KMOD_NONE, Ext(134)},     {SDLK_F1, KMOD_LSHIFT, Ext(84)},
      {SDLK_F6, KMOD_RSHIFT, Ext(89)},     {SDLK_F10, KMOD_LSHIFT, Ext(93)},
      {SDLK_F12, KMOD_LSHIFT, Ext(136)},   {SDLK_HOME, KMOD_NONE, Ext(71)},
      {SDLK_UP, KMOD_NONE, Ext(72)},       {SDLK_PAGEUP, KMOD_NONE, Ext(73)},
      {SDLK_LEFT, KMOD_NONE, Ext(75)},     {SDLK_RIGHT, KMOD_NONE, Ext(77)},
      {SDLK_END, KMOD_NONE, Ext(79)},      {SDLK_DOWN, KMOD_NONE, Ext(80)},
      {SDLK_PAGEDOWN, KMOD_NONE, Ext(81)}, {SDLK_INSERT, KMOD_NONE, Ext(82)},
      // clang-format on
      {SDLK_DELETE, KMOD_NONE, Ext(83)},
      // The keypad is a cursor block without Num Lock; with it, its digits come as text.
      {SDLK_KP_8, KMOD_NONE, Ext(72)},
      {SDLK_KP_PERIOD, KMOD_NONE, Ext(83)},
      {SDLK_KP_0, KMOD_NONE, Ext(82)},
      {SDLK_KP_8, KMOD_NUM, ""},
      // Ctrl+letter is 1..26; letters alone and AltGr (Ctrl+Alt) type text instead.
      {SDLK_a, KMOD_LCTRL, "\x01"},
      {SDLK_z, KMOD_RCTRL, "\x1a"},
      {SDLK_c, KMOD_LCTRL | KMOD_NUM, "\x03"},
      {SDLK_q, KMOD_LCTRL | KMOD_RALT, ""},
      {SDLK_a, KMOD_NONE, ""},
      {SDLK_SPACE, KMOD_NONE, ""},
      {SDLK_LSHIFT, KMOD_LSHIFT, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(w::KeyDownToKeyString(c.key, c.mod), c.expected) << "key " << c.key << " mod " << c.mod;
}

TEST(WindowKeys, AltEnterTogglesFullScreenOnly) {
  EXPECT_TRUE(w::IsFullScreenToggle(SDLK_RETURN, KMOD_LALT));
  EXPECT_TRUE(w::IsFullScreenToggle(SDLK_KP_ENTER, KMOD_RALT));
  EXPECT_FALSE(w::IsFullScreenToggle(SDLK_RETURN, KMOD_NONE));
  EXPECT_FALSE(w::IsFullScreenToggle(SDLK_a, KMOD_LALT));
}

TEST(WindowKeys, TypedTextBecomesCp437Keys) {
  using Keys = std::vector<std::string>;
  EXPECT_EQ(w::TextToKeyStrings("ä"), Keys{"\x84"});  // 132
  EXPECT_EQ(w::TextToKeyStrings("ö"), Keys{"\x94"});  // 148
  EXPECT_EQ(w::TextToKeyStrings("ü"), Keys{"\x81"});  // 129
  EXPECT_EQ(w::TextToKeyStrings("ß"), Keys{"\xe1"});  // 225
  EXPECT_EQ(w::TextToKeyStrings("°"), Keys{"\xf8"});  // 248
  EXPECT_EQ(w::TextToKeyStrings("Ä"), Keys{"\x8e"});
  EXPECT_EQ(w::TextToKeyStrings("a B?"), (Keys{"a", " ", "B", "?"}));
  // No CP437 form (the euro sign, an emoji), a broken sequence: dropped, the rest kept.
  EXPECT_EQ(w::TextToKeyStrings("x€y"), (Keys{"x", "y"}));
  EXPECT_EQ(w::TextToKeyStrings("\xF0\x9F\x98\x80!"), Keys{"!"});
  EXPECT_EQ(w::TextToKeyStrings("\xC3"), Keys{});
}

TEST(WindowMouse, WheelNotchesBecomeUpAndDown) {
  using Keys = std::vector<std::string>;
  w::WheelToKeys wheel;
  EXPECT_EQ(wheel.Turn(1), Keys{Ext(72)});
  EXPECT_EQ(wheel.Turn(-2), (Keys{Ext(80), Ext(80)}));
  // Fractions wait until they make a notch; a turn back takes them away.
  EXPECT_EQ(wheel.Turn(0.5f), Keys{});
  EXPECT_EQ(wheel.Turn(0.75f), Keys{Ext(72)});
  EXPECT_EQ(wheel.Turn(-0.5f), Keys{});
  EXPECT_EQ(wheel.Turn(-0.75f), Keys{Ext(80)});
  // A wild value scrolls by a screenful at most.
  EXPECT_EQ(wheel.Turn(1e9f).size(), 25u);
  EXPECT_EQ(wheel.Turn(0), Keys{});
}

TEST(WindowMouse, ButtonsAsTheDriversMask) {
  EXPECT_EQ(w::ButtonBit(SDL_BUTTON_LEFT), 1);
  EXPECT_EQ(w::ButtonBit(SDL_BUTTON_RIGHT), 2);
  EXPECT_EQ(w::ButtonBit(SDL_BUTTON_MIDDLE), 4);
  EXPECT_EQ(w::ButtonBit(SDL_BUTTON_X1), 0);
}

TEST(WindowMouse, LetterboxIsTheLargestCentred4To3Area) {
  struct Case {
    int w, h;
    w::Area expected;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {960, 720, {0, 0, 960, 720}},
      {800, 480, {80, 0, 640, 480}},
      {640, 600, {0, 60, 640, 480}},
      {1920, 1080, {240, 0, 1440, 1080}},
      {1000, 100, {433, 0, 133, 100}},
      {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    w::Area a = w::Letterbox(c.w, c.h);
    EXPECT_EQ(a.x, c.expected.x) << c.w << "x" << c.h;
    EXPECT_EQ(a.y, c.expected.y) << c.w << "x" << c.h;
    EXPECT_EQ(a.w, c.expected.w) << c.w << "x" << c.h;
    EXPECT_EQ(a.h, c.expected.h) << c.w << "x" << c.h;
  }
}

TEST(WindowMouse, WindowPositionToVirtualCoordinatesPerMode) {
  struct Case {
    int mode;
    int windowW, windowH;
    int px, py;
    int vx, vy;
  };
  const Case cases[] = {
      // Mode 13h: x 0..639, y 0..199 over the whole 4:3 area.
      {0x13, 640, 480, 0, 0, 0, 0},
      {0x13, 640, 480, 639, 479, 639, 199},
      {0x13, 640, 480, 320, 240, 320, 100},
      {0x13, 960, 720, 959, 719, 639, 199},
      // Letterboxed (bars of 80 left and right): the bars clamp to the edge.
      {0x13, 800, 480, 80, 0, 0, 0},
      {0x13, 800, 480, 719, 479, 639, 199},
      {0x13, 800, 480, 10, 10, 0, 4},
      {0x13, 800, 480, 790, 470, 639, 196},
      {0x13, 800, 480, 400, -5, 320, 0},
      // Mode 12h: 0..639 x 0..479, twice the size.
      {0x12, 1280, 960, 0, 0, 0, 0},
      {0x12, 1280, 960, 3, 3, 1, 1},
      {0x12, 1280, 960, 1279, 959, 639, 479},
      // Bars above and below.
      {0x12, 640, 600, 100, 59, 100, 0},
      {0x12, 640, 600, 100, 60, 100, 0},
      {0x12, 640, 600, 639, 539, 639, 479},
      // Text 80x25: 0..639 x 0..199 (8 per cell); 40 columns the same range.
      {0x03, 640, 480, 639, 479, 639, 199},
      {0x03, 640, 480, 8, 20, 8, 8},
      {0x01, 640, 480, 639, 479, 639, 199},
  };
  for (const Case& c : cases) {
    machine::SetVideoMode(c.mode);
    int maxX, maxY;
    machine::MouseVirtualRange(maxX, maxY);
    int vx = -1, vy = -1;
    w::WindowToVirtual(w::Letterbox(c.windowW, c.windowH), maxX, maxY, c.px, c.py, vx, vy);
    EXPECT_EQ(vx, c.vx) << "mode " << c.mode << " window " << c.windowW << "x" << c.windowH << " at "
                        << c.px << "," << c.py;
    EXPECT_EQ(vy, c.vy) << "mode " << c.mode << " window " << c.windowW << "x" << c.windowH << " at "
                        << c.px << "," << c.py;
  }
}

TEST(WindowMouse, EveryVirtualColumnIsReachable) {
  // 640 columns on a 1000-pixel-wide area: no virtual x is skipped.
  w::Area area{0, 0, 1000, 750};
  std::vector<bool> hit(640, false);
  for (int px = 0; px < 1000; ++px) {
    int vx, vy;
    w::WindowToVirtual(area, 639, 199, px, 0, vx, vy);
    hit[size_t(vx)] = true;
  }
  EXPECT_EQ(std::count(hit.begin(), hit.end(), false), 0);
}

}  // namespace
