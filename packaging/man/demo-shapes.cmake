set(MAN_SUMMARY "boxes, ellipses and lines")
set(MAN_SYNOPSIS "")
set(MAN_DESCRIPTION [=[
Draws a filled box, a framed box, an ellipse, two filled ellipses and three
lines, one solid and two dotted. Any key ends it.]=])
