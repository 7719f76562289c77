#!/bin/sh
# CMake's emulator for the Windows test programs:
#   run-under-wine.sh CMAKE TEMPLATE NAME=VALUE... WINE PROGRAM ARGS...
# sets the variables, makes the Wine prefix WINEPREFIX names if it is missing (MakeWinePrefix.cmake,
# from the template prefix TEMPLATE), runs the program under Wine and passes on its output and exit
# status. Wine's own helper processes (services.exe and the like) outlive the program by seconds
# and hold on to the output they inherited; temporary files take it instead of CTest's pipes, so
# that a test ends when its program ends.
cmake=$1
template=$2
shift 2

while [ $# -gt 0 ]; do
    case "$1" in
        *=*) export "$1"; shift ;;
        *) break ;;
    esac
done

if [ -n "${WINEPREFIX:-}" ] && [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$cmake" "-DPREFIX=$WINEPREFIX" "-DTEMPLATE=$template" "-DWINE=$1" -P "$(dirname "$0")/MakeWinePrefix.cmake" </dev/null >&2 ||
        exit 1
fi

out=$(mktemp) && err=$(mktemp) || exit 1
"$@" >"$out" 2>"$err" </dev/null
status=$?
cat "$out"
cat "$err" >&2
rm -f "$out" "$err"
exit $status
