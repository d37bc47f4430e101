set(MAN_SUMMARY "every font of the kit with a sample text")
set(MAN_SYNOPSIS "")
set(MAN_DESCRIPTION [=[
Lists every font file of the kit, one line each, with its name and a sample
text in that font, on the 640 x 480 screen (blue: fixed width, red: variable
width). Any key ends it.]=])
