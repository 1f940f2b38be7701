#!/bin/sh
# Builds the tree for `make run` and `make demo` and shows only the work
# done: nothing at all when nothing needs rebuilding, and the whole output
# of a step that fails.
# Usage: sh tools/quiet-build.sh BUILD_DIR JOBS
build=${1:-build}
jobs=${2:-2}
if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "configuring $build/ ..."
    log=$(mktemp)
    if ! cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        exit 1
    fi
    rm -f "$log"
fi
# The build's exit status comes out on descriptor 3, its lines through the
# filter that drops what every build says, rebuilt or not.
noise='Built target |Consolidate compiler generated dependencies|Scanning dependencies of target|^g?make(\[[0-9]+\])?: (Entering|Leaving) directory'
exec 4>&1
status=$({ { cmake --build "$build" -j "$jobs" 2>&1; echo $? >&3; } | grep -v -E "$noise" >&4; } 3>&1)
exec 4>&-
exit "$status"
