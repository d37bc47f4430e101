set(MAN_SUMMARY "a character set loaded into the text screen")
set(MAN_SYNOPSIS "")
set(MAN_DESCRIPTION [=[
Shows a text page with special characters and a colour test in 80 x 25 text
mode; the first key loads
.I ..\eFONTS\eSYMBOL.FNT
into the character set, so the special characters turn into symbols on the
spot; the second key restores the standard character set and ends it.]=])
