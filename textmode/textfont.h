#pragma once
// textfont: makes a font file the character set of the text screen.

// Font name from the command line (default ..\FONTS\KRAX16.FNT). Exit status
// 0 when the font was loaded, 1 (with one line saying why) when not.
int RunTextfont();
