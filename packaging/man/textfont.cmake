set(MAN_SUMMARY "load a font into the text screen's character set")
set(MAN_SYNOPSIS ".RI [ FONT ]")
set(MAN_DESCRIPTION [=[
Loads a font file (FNT, GL1 8 pixels wide, or GL2, whose rows it turns into
the character generator's bit order) into the character set of the text
screen and leaves it there; without an argument
.IR ..\eFONTS\eKRAX16.FNT ,
the kit's KRAX16.FNT. A
.I FONT
that names a file of the current folder is loaded from there (a name without
a dot also with
.IR .FNT
added); any other is a DOS name in
.IR ~/glyphra/demos .
It runs in the terminal; on a Linux virtual console the font really becomes
the console font. A missing file or one that is no whole character set is
reported in one German line, and nothing changes.]=])
set(MAN_EXIT_ONE "The font could not be loaded (the line says why). ")
