#!/bin/bash
# a11y-session.sh PROGRAM ARG...: runs PROGRAM on the D-Bus session it is
# started in (dbus-run-session), whose accessibility bus is told that a
# screen reader listens, as Orca tells it: Qt's bridge then hands its events
# on, to the program's update handler too.
dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status \
    string:ScreenReaderEnabled variant:boolean:true >/dev/null || exit 1
exec "$@"
