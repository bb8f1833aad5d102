#!/bin/sh
# Watch.sh LIMIT COMMAND...: runs COMMAND; when it is still running after LIMIT seconds, prints the
# stack of each of its threads (with gdb, where installed), ends it and exits 124. Else exits as
# COMMAND did. A picture takes a few seconds; a run that takes minutes is stuck, and its stacks say
# where.
limit=$1
shift
"$@" &
pid=$!
ticks=0
while kill -0 "$pid" 2>/dev/null; do
    if [ "$ticks" -ge $((limit * 10)) ]; then
        echo "Watch.sh: $1 is still running after ${limit} s; the stacks of its threads:" >&2
        if command -v gdb >/dev/null 2>&1; then
            gdb -batch -p "$pid" -ex "thread apply all bt" </dev/null >&2 2>&1 || true
        else
            echo "(gdb is not installed)" >&2
        fi
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        exit 124
    fi
    sleep 0.1
    ticks=$((ticks + 1))
done
wait "$pid"
