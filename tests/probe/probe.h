#pragma once
// The hosts' probe program: a graphics screen, one key, one left click, one
// line on the text screen. It talks to the PC directly.

// Mode 13h with filled rows and the BIOS text "Probe"; waits for a key, then
// (with a mouse driver) for a left click; back in mode 03h it prints
// "Probe: Taste N, Klick X,Y, Befehlszeile [TEXT]" and returns 0.
int RunProbe();
