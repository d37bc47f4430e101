set(MAN_SUMMARY "a text file shown in the 640 x 480 mode")
set(MAN_SYNOPSIS ".RI [ FILE ]")
set(MAN_DESCRIPTION [=[
Shows a text file with NORM16.FNT on the 640 x 480 screen; without an
argument the sample program Beispi08.Bas. A
.I FILE
that names a file of the current folder is shown from there; any other is a
DOS name in
.IR ~/glyphra/demos .
Up/Down move by a line, PgUp/PgDn by 25 lines, Home/End to the start and the
end; jumps cross-fade between two pages. Esc ends it.]=])
set(MAN_EXIT_ONE "The font NORM16.FNT or the text file was not found. ")
