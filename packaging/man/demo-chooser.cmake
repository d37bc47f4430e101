set(MAN_SUMMARY "the kit's file chooser")
set(MAN_SYNOPSIS "")
set(MAN_DESCRIPTION [=[
Opens the file chooser "Datei wählen" over all files of its folder. Click a
name to select it, click it again or press OK or Enter to take it; the arrow
buttons and Up/Down scroll; Abbruch or Esc cancels. Afterwards it prints
"Gewählte Datei: " and the name. A row shows at most 12 characters, as many
as a DOS name (8 + 1 + 3) has: a longer name is shown cut to its first 12 and
taken whole.]=])
