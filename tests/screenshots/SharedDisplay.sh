#!/bin/sh
# One X display for every screenshot check of a run: "start DIR" starts Xvfb on a free display it picks
# itself (-displayfd, so checks started at once never race for a number) and writes the display to
# DIR/display and the server's process id to DIR/xvfb.pid; "stop DIR" ends that server.
set -eu
what=$1
dir=$2
case "$what" in
start)
    mkdir -p "$dir"
    if [ -f "$dir/xvfb.pid" ]; then kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true; fi
    rm -f "$dir/display" "$dir/xvfb.pid"
    Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$dir/display.tmp" >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/xvfb.pid"
    # The server writes its display number once it takes connections.
    i=0
    while [ ! -s "$dir/display.tmp" ]; do
        i=$((i + 1))
        if [ "$i" -gt 300 ] || ! kill -0 "$(cat "$dir/xvfb.pid")" 2>/dev/null; then
            echo "Xvfb did not start (see $dir/xvfb.log)" >&2
            exit 1
        fi
        sleep 0.1
    done
    echo ":$(head -n 1 "$dir/display.tmp")" >"$dir/display"
    ;;
stop)
    if [ -f "$dir/xvfb.pid" ]; then kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true; fi
    rm -f "$dir/display" "$dir/display.tmp" "$dir/xvfb.pid"
    ;;
*)
    echo "usage: SharedDisplay.sh start|stop DIR" >&2
    exit 2
    ;;
esac
