#!/bin/sh
# Frame timing of the busy fight in the window: runs the game under Xvfb on the "busy" developer
# scenario (six field cats, a full wave of enemies, skills going off) in real time, and prints the
# p50 / p99 frame times of the last 600 frames (the last ten seconds) with the label-image counts.
# usage: tools/frametiming/frame_timing.sh BUILD_DIR [SECONDS]   (default 16: the ring then holds
# seconds 6-16, when a dozen or more enemies walk)
set -eu
build=${1:?usage: frame_timing.sh BUILD_DIR [SECONDS]}
seconds=${2:-16}
game="$build/purrimeter"
[ -x "$game" ] || { echo "no $game: build the purrimeter target first" >&2; exit 2; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$game" --data-dir "$data" --seed 20240310 --lang English --scenario busy --seconds "$seconds" --frame-stats
