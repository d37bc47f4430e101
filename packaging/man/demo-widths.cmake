set(MAN_SUMMARY "a fixed-width and a variable-width font side by side")
set(MAN_SYNOPSIS "")
set(MAN_DESCRIPTION [=[
Shows a fixed-width font (squish.fnt) and a variable-width font
(old-germ.gl2) side by side on the 320 x 200 screen. Any key ends it.]=])
