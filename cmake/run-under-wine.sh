#!/bin/sh
# CMake's emulator for the Windows test programs: runs `env ARGS...` (the Wine environment, wine,
# the program and its arguments) and passes on the program's output and exit status. Wine's own
# helper processes (services.exe and the like) outlive the program by seconds and hold on to the
# output they inherited; temporary files take it instead of CTest's pipes, so that a test ends
# when its program ends.
out=$(mktemp) && err=$(mktemp) || exit 1
env "$@" >"$out" 2>"$err" </dev/null
status=$?
cat "$out"
cat "$err" >&2
rm -f "$out" "$err"
exit $status
