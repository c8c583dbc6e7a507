#!/bin/sh
# Keeps one Wine server running for the prefix of a test run, so that no test's Wine process starts
# while the server of the last one is shutting down (it then dies with "Connection reset by peer").
#   wine_server.sh start PREFIX WINE   starts a server that stays a minute after its last client (so a
#                                      run stopped halfway ends it anyway), making the prefix on first use
#   wine_server.sh stop PREFIX         ends it
set -e
export WINEPREFIX="$2" WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
case "$1" in
  start)
    # Wine's own background processes start with the first program and live as long as the server: they
    # start here, on no test's output, which would otherwise stay open until the server ends.
    mkdir -p "$2"
    /usr/lib/wine/wineserver -k 2>/dev/null || true  # one left by a run stopped halfway
    /usr/lib/wine/wineserver -w
    /usr/lib/wine/wineserver -p60 </dev/null >/dev/null 2>&1
    "$3" cmd /c exit </dev/null >/dev/null 2>&1
    ;;
  stop)
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    ;;
esac
