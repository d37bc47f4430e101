#pragma once
// Mouse driver (interrupt 33h), keyboard buffer, clock, wait, command line.
#include <cstdint>
#include <string>

namespace machine {

// Mouse driver function 00h: 0xFFFF when a mouse is installed, 0 when not.
// Resets the show counter (pointer hidden) and the buttons.
int MouseReset();
void MouseShowPointer();     // 01h: counter + 1 (never above 0)
void MouseHidePointer();     // 02h: counter - 1
bool MousePointerVisible();  // counter == 0
// Function 03h: buttons (bit 0 left, 1 right, 2 middle) and the pointer in
// virtual coordinates: mode 13h x 0..639 (2 per pixel), y 0..199; mode 12h
// 0..639 x 0..479; text modes 0..639 x 0..199 (8 per cell, 16 in 40 columns).
void MouseGetStatus(int& buttons, int& x, int& y);

// Host side: the pointer in virtual coordinates, the buttons as a mask.
// A mask that differs from the last one is a change of the buttons, kept
// with the pointer where it happened: status reads return the changes
// oldest first (up to 16; beyond, the last is overwritten), so a click
// between two reads still reaches one; with none waiting, the buttons held
// now and the pointer now.
void SetMouseState(int x, int y, int buttons);
// Button changes that no status read has returned yet.
int ButtonChangesWaiting();
// The program changed its screen (a mode set, a cleared screen, a driver
// reset): a change that no status read has seen belonged to the screen
// before and is dropped. The buttons held now stay.
void DropUnseenButtonChanges();
// Host side: whether a mouse driver is present (set before the program starts).
void SetMouseInstalled(bool installed);
bool MouseInstalled();
// The largest virtual coordinates of the current mode (the minimum is 0, 0):
// x 639 in every mode; y 479 in mode 12h, 199 in mode 13h, 8 * rows - 1 in
// text modes (199 at 25 rows).
void MouseVirtualRange(int& maxX, int& maxY);

// Key strings: "" none, one CP437 byte, or "\0" + scan code.
std::string KeyPoll();  // does not wait
std::string KeyWait();  // waits for exactly one key, no echo
// As KeyWait, but "" as soon as a close request waits, so that a program that
// hears them answers it instead of waiting on for a key.
std::string KeyWaitOrCloseRequest();
// Host side: queue a key; false when the 15-key buffer is full (or the key
// is not one byte or 0 + scan code).
bool PushKey(const std::string& key);
int KeysWaiting();

// Seconds since midnight, single precision.
float Timer();
// BIOS 15h/86h.
void WaitMicroseconds(uint32_t microseconds);

// The text after the program name, arguments joined by single blanks.
std::string CommandLine();
void SetCommandLine(const std::string& text);

}  // namespace machine
