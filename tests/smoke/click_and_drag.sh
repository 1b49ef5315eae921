#!/usr/bin/env bash
# A click on a window's background never moves the window; a drag does. The real program under Xvfb and
# a window manager (openbox), logged in automatically, its main window in the middle of the screen.
# Quick clicks on the main window's background, held 0, 10, 20 and 50 ms as a fast click or a touchpad
# tap gives them, each followed by a pointer move with no button held: the window stays where it is (it
# is not glued to the pointer). Then a drag of 80, 50 pixels with the button held moves it by exactly
# that, and the pointer moving on afterwards leaves it there.
#
# usage: click_and_drag.sh TAVRIMO_EXECUTABLE DATA_FOLDER OUTPUT_FOLDER
# Exits 77 (skipped) when Xvfb, xdotool, openbox or iconv is missing.
set -euo pipefail

readonly WIDTH=1280 HEIGHT=800
# A point of the main window's background (800 x 600 pixels in the middle of the screen), left of its
# buttons.
readonly PRESS_X=$(((WIDTH - 800) / 2 + 30)) PRESS_Y=$(((HEIGHT - 600) / 2 + 300))

SMOKE_NAME=click_and_drag
source "$(dirname "$0")/smoke_lib.sh"

if [ "${1:-}" = "--inner" ]; then
  shift
  program=$1 out=$2
  smoke_window_manager
  smoke_launch "$program" "$out/click_and_drag.log"
  smoke_wait_drawn "$out/click_and_drag.png" $((WIDTH / 2)) $((HEIGHT / 2))
  main=
  for _ in $(seq 1 50); do
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
      xdotool getwindowgeometry "$w" 2>/dev/null | grep -q 'Geometry: 800x600' && main=$w
    done
    [ -n "$main" ] && break
    sleep 0.1
  done
  if [ -z "$main" ]; then
    echo "click_and_drag: no main window of 800 x 600 pixels" >&2
    exit 1
  fi
  place() { xdotool getwindowgeometry "$main" | sed -n 's/.*Position: \(-\{0,1\}[0-9]*,-\{0,1\}[0-9]*\).*/\1/p'; }
  # Waits up to 3 seconds until the main window stands at X,Y; fails when it does not.
  expect_place() {
    local where=$1 what=$2
    for _ in $(seq 1 30); do
      [ "$(place)" = "$where" ] && return 0
      sleep 0.1
    done
    echo "click_and_drag: $what: the window stands at $(place), not at $where" >&2
    import -window root "$out/click_and_drag_fault.png" 2>/dev/null || true
    exit 1
  }
  start=$(place)
  if ! [[ "$start" =~ ^-?[0-9]+,-?[0-9]+$ ]]; then
    echo "click_and_drag: the main window's place cannot be read" >&2
    exit 1
  fi
  echo "click_and_drag: the main window stands at $start"

  for hold in 0 10 20 50; do
    xdotool mousemove "$PRESS_X" "$PRESS_Y"
    sleep 0.6 # longer than a double click's interval: each click is a click of its own
    if [ "$hold" -eq 0 ]; then
      xdotool mousedown 1 mouseup 1
    else
      xdotool mousedown 1 sleep "0.0$hold" mouseup 1
    fi
    # The pointer goes on without a button: a window glued to it would follow.
    for _ in 1 2 3; do
      sleep 0.1
      xdotool mousemove_relative -- 40 25
    done
    sleep 0.4
    smoke_alive
    if [ "$(place)" != "$start" ]; then
      echo "click_and_drag: a click held $hold ms moved the window from $start to $(place)" >&2
      import -window root "$out/click_and_drag_fault.png" 2>/dev/null || true
      exit 1
    fi
    echo "click_and_drag: a click held $hold ms left the window at $start"
  done

  # A drag of 80, 50 pixels in steps, the button held throughout.
  xdotool mousemove "$PRESS_X" "$PRESS_Y"
  sleep 0.6
  xdotool mousedown 1
  for _ in 1 2 3 4 5; do
    sleep 0.05
    xdotool mousemove_relative -- 16 10
  done
  sleep 0.1
  xdotool mouseup 1
  x=${start%,*} y=${start#*,}
  moved="$((x + 80)),$((y + 50))"
  expect_place "$moved" "a drag of 80, 50"
  # Released, the window stays behind the pointer.
  for _ in 1 2 3; do
    sleep 0.1
    xdotool mousemove_relative -- 40 25
  done
  sleep 0.4
  expect_place "$moved" "the pointer moved on after the drag"
  smoke_alive
  echo "click_and_drag: a drag of 80, 50 moved the window to $moved"
  exit 0
fi

executable=$(realpath "$1")
data=$(realpath "$2")
out=$(realpath -m "$3")
smoke_require xvfb-run Xvfb import xdotool openbox iconv

mkdir -p "$out"
smoke_program_folder "$data" "$executable"
user="$folder/user/默认用户"
# The default user logs in at start; no usage tips, nothing read aloud.
printf 1 >"$user/../userauto.sim"
smoke_edit_ini "$user/set.ini" -e 's/^\(要点[0-9]\)=.*/\1=0/' -e 's/^自动播放=.*/自动播放=False/'

export SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
xvfb-run --auto-servernum --server-args="-screen 0 ${WIDTH}x${HEIGHT}x24" bash "$0" --inner "$folder/tavrimo" "$out"
