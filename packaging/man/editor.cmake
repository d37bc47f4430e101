set(MAN_SUMMARY "mouse-driven bitmap font editor")
set(MAN_SYNOPSIS "")
set(MAN_DESCRIPTION [=[
Makes and changes bitmap fonts of 256 glyphs: new fixed-width (FNT, GL1) and
variable-width (GL2) fonts, all glyphs on one screen, each painted with the
mouse on a magnified grid; it also converts, tests, compares and deletes the
fonts of its folder,
.IR ~/glyphra/FONTS .
The main menu takes one key:
.B 1
new fixed-width font,
.B 2
new variable-width font,
.B 3
edit,
.B 4
convert,
.B 5
test,
.B 6
compare,
.B 7
delete,
.B 0
or Esc end.
.PP
On the editing screen a click on a glyph opens it in the glyph editor; Del
clears the glyph under the pointer, F3 mirrors and F4 inverts the whole font,
F5 copies a glyph; F6 undoes the last change and Shift+F6 redoes it; F7 takes
the glyph under the pointer into a clipboard that outlives the font and F8 puts
it onto the glyph under the pointer; F2 saves, Esc or F10 drops the changes,
after j to a question when glyphs changed (closing the window asks the same). A
save that fails brings the editing screen back, and the next F2 asks for
another name. In
the glyph editor the left button sets and the right button clears pixels, the
cursor keys shift the glyph; Enter or F2 keeps the changes, Esc or F10 drops
them. F1 shows the keys of either screen.]=])
