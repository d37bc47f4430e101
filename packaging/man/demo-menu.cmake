set(MAN_SUMMARY "the kit's widgets: window, button, sunken panel")
set(MAN_SYNOPSIS "")
set(MAN_DESCRIPTION [=[
Shows the library's three widgets (window, button, sunken panel), each
labelled with its name, in the default colours, and a second window in other
colours. Any key ends it.]=])
