#!/usr/bin/env bash
# Smoke test of the real program: starts it under Xvfb (SDL's dummy sound driver) on a temporary copy of
# the sample program folder, waits for its first window, takes a screenshot of the screen and fails when
# the program died or nothing was drawn (the whole screen one colour); then starts it again logged in
# automatically and does the same for the main window. The screenshots are kept for a look.
#
# usage: smoke_app.sh TAVRIMO_EXECUTABLE DATA_FOLDER OUTPUT_FOLDER
# Exits 77 (skipped) when Xvfb or ImageMagick is missing.
set -euo pipefail

SMOKE_NAME=smoke
source "$(dirname "$0")/smoke_lib.sh"

if [ "${1:-}" = "--inner" ]; then
  shift
  program=$1 shot=$2 log=$3
  smoke_launch "$program" "$log"
  # Up to 30 seconds for the first window to be drawn.
  for _ in $(seq 1 60); do
    sleep 0.5
    smoke_alive
    import -window root "$shot" 2>/dev/null || continue
    colours=$(identify -format '%k' "$shot" 2>/dev/null || echo 0)
    if [ "$colours" -gt 1 ]; then
      sleep 1 # let it finish drawing, then keep the final picture
      import -window root "$shot"
      colours=$(identify -format '%k' "$shot")
      echo "smoke: window shown, screenshot $shot ($colours colours)"
      exit 0
    fi
  done
  echo "smoke: no window was drawn within 30 seconds (screenshot $shot is blank)" >&2
  cat "$log" >&2
  exit 1
fi

executable=$(realpath "$1")
data=$(realpath "$2")
out=$(realpath -m "$3")
smoke_require xvfb-run Xvfb import identify

mkdir -p "$out"
smoke_program_folder "$data" "$executable"

export SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# First the login window, as a new start shows it.
xvfb-run --auto-servernum --server-args="-screen 0 1280x800x24" \
  bash "$0" --inner "$folder/tavrimo" "$out/smoke_app.png" "$out/smoke_app.log"
# Then the main window: with the automatic login on, the default user is logged in at start.
printf 1 >"$folder/user/userauto.sim"
xvfb-run --auto-servernum --server-args="-screen 0 1280x800x24" \
  bash "$0" --inner "$folder/tavrimo" "$out/smoke_main.png" "$out/smoke_main.log"
