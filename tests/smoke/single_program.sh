#!/usr/bin/env bash
# One program per program folder, with real programs under Xvfb and a window manager: while a first
# program runs, a second one started on the same folder shows the box "Tavrimo 已经在运行。" (title "提示")
# and ends by itself once the box is answered, and the folder is byte for byte as it was (the second
# wrote nothing). The first goes on running. Once the first is killed (kill -9, as a crash ends it), a
# third start on the folder runs as usual: the lock went with the process.
#
# usage: single_program.sh TAVRIMO_EXECUTABLE DATA_FOLDER OUTPUT_FOLDER
# Exits 77 (skipped) when Xvfb, ImageMagick, xdotool or openbox is missing.
set -euo pipefail

SMOKE_NAME=single_program
source "$(dirname "$0")/smoke_lib.sh"

# Every entry of the folder with its kind, size, time of change and content.
snapshot() {
  (
    cd "$1"
    find . -printf '%p %y %s %T@\n' | sort
    find . -type f -print0 | sort -z | xargs -0 md5sum
  )
}

# The message box of the second start: a window titled "提示" (its id), or nothing.
find_box() { xdotool search --name '^提示$' 2>/dev/null | head -n 1 || true; }

if [ "${1:-}" = "--inner" ]; then
  shift
  program=$1 out=$2
  folder=$(dirname "$program")
  smoke_window_manager
  # The first program: its login window in the middle of the screen.
  smoke_launch "$program" "$out/single_first.log"
  smoke_wait_drawn "$out/single_first.png" 640 400
  sleep 1
  snapshot "$folder" >"$out/single_before.txt"

  "$program" >"$out/single_second.log" 2>&1 &
  second=$!
  box=
  for _ in $(seq 1 60); do
    box=$(find_box)
    [ -n "$box" ] && break
    if ! kill -0 "$second" 2>/dev/null; then
      echo "single_program: the second start ended without its message box" >&2
      exit 1
    fi
    sleep 0.5
  done
  if [ -z "$box" ]; then
    echo "single_program: no message box within 30 seconds of the second start" >&2
    kill -9 "$second" 2>/dev/null || true
    exit 1
  fi
  sleep 0.5
  import -window root "$out/single_box.png"
  snapshot "$folder" >"$out/single_during.txt"
  # The box has the focus: Return answers it.
  xdotool windowfocus "$box" 2>/dev/null || true
  sleep 0.3
  xdotool key Return
  status=none
  for _ in $(seq 1 50); do
    if ! kill -0 "$second" 2>/dev/null; then
      status=0
      wait "$second" || status=$?
      break
    fi
    sleep 0.2
  done
  if [ "$status" = none ]; then
    echo "single_program: the second start did not end after its box was answered" >&2
    kill -9 "$second" 2>/dev/null || true
    exit 1
  fi
  echo "single_program: the second start showed its box and ended (exit status $status)"
  snapshot "$folder" >"$out/single_after.txt"
  smoke_alive
  failed=0
  for when in during after; do
    if ! diff -u "$out/single_before.txt" "$out/single_$when.txt" >"$out/single_$when.diff"; then
      echo "single_program: the folder changed ($when the second start's box): $out/single_$when.diff" >&2
      failed=1
    fi
  done
  [ "$status" -eq 0 ] || {
    echo "single_program: the second start ended with status $status" >&2
    failed=1
  }

  # A crash of the first releases the folder: a third start shows its login window, no box.
  kill -9 "$pid"
  wait "$pid" 2>/dev/null || true
  sleep 0.5
  smoke_launch "$program" "$out/single_third.log"
  smoke_wait_drawn "$out/single_third.png" 640 400
  sleep 1
  smoke_alive
  if [ -n "$(find_box)" ]; then
    echo "single_program: the start after the first was killed found the folder in use" >&2
    failed=1
  fi
  exit "$failed"
fi

executable=$(realpath "$1")
data=$(realpath "$2")
out=$(realpath -m "$3")
smoke_require xvfb-run Xvfb import convert xdotool openbox md5sum

mkdir -p "$out"
smoke_program_folder "$data" "$executable"

export SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
xvfb-run --auto-servernum --server-args="-screen 0 1280x800x24" bash "$0" --inner "$folder/tavrimo" "$out"
