#!/bin/sh
# Strips a program for the Debian package as Debian's own tools do: no symbols, no debug
# information, no compiler comments.
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
