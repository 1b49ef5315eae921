#!/usr/bin/env bash
# The player host windows are never on screen: the real program under Xvfb and a window manager, logged in
# automatically, with the default engine (whose host window is loaded and shown at start) and with the
# RealPlayer engine (the same for its own host). A window manager keeps a window placed above the screen's
# top partly on the screen, so a host window that is mapped shows as a strip at the top-left corner; the
# screenshot's top rows must stay the black of the empty screen, and no window of that size is mapped.
#
# usage: host_windows.sh TAVRIMO_EXECUTABLE DATA_FOLDER OUTPUT_FOLDER
# Exits 77 (skipped) when Xvfb, ImageMagick, xdotool, openbox or iconv is missing.
set -euo pipefail

readonly WIDTH=1280 HEIGHT=800

SMOKE_NAME=host_windows
source "$(dirname "$0")/smoke_lib.sh"

if [ "${1:-}" = "--inner" ]; then
  shift
  program=$1 shot=$2 log=$3
  smoke_window_manager
  smoke_launch "$program" "$log"
  # The main window (800 x 600 pixels) stands in the middle of the screen.
  smoke_wait_drawn "$shot" $((WIDTH / 2)) $((HEIGHT / 2))
  sleep 2 # the host window is shown as the main window loads; give the window manager time to place it
  import -window root "$shot"
  smoke_alive
  # Mapped windows of the program, with their size (the program's windows: the main window, its
  # frame-less helpers; a host window would be 235 x 34 or 83 x 17 pixels).
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
    xdotool getwindowgeometry "$w" 2>/dev/null | tr '\n' ' '
    echo
  done >"${shot%.png}.windows"
  exit 0
fi

executable=$(realpath "$1")
data=$(realpath "$2")
out=$(realpath -m "$3")
smoke_require xvfb-run Xvfb import convert xdotool openbox iconv

mkdir -p "$out"
smoke_program_folder "$data" "$executable"
user="$folder/user/默认用户"
# The default user logs in at start; no usage tips, nothing read aloud.
printf 1 >"$user/../userauto.sim"
smoke_edit_ini "$user/set.ini" -e 's/^\(要点[0-9]\)=.*/\1=0/' -e 's/^自动播放=.*/自动播放=False/'

export SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
failed=0
# engine name, the stored choice of engine (播放器)
for run in "mediaplayer 1" "realplayer 2"; do
  read -r engine choice <<<"$run"
  smoke_edit_ini "$user/set.ini" -e "s/^播放器=.*/播放器=$choice/"
  shot="$out/host_windows_$engine.png"
  xvfb-run --auto-servernum --server-args="-screen 0 ${WIDTH}x${HEIGHT}x24" \
    bash "$0" --inner "$folder/tavrimo" "$shot" "$out/host_windows_$engine.log"
  # Anything but black in the top-left corner (300 x 60 pixels, clear of the main window).
  ink=$(smoke_count "$shot" 0 0 300 60 'intensity>0.02?1:0')
  echo "host_windows: $engine engine: $ink pixels drawn in the screen's top-left corner ($shot)"
  [ "$ink" -eq 0 ] || failed=1
  # The list holds the main window: the program's windows were found.
  if ! grep -q 'Geometry: 800x600' "${shot%.png}.windows"; then
    echo "host_windows: $engine engine: the program's main window is not among its mapped windows:" >&2
    cat "${shot%.png}.windows" >&2
    failed=1
  fi
  if grep -qE 'Geometry: (235x34|83x17)' "${shot%.png}.windows"; then
    echo "host_windows: $engine engine: a host window is mapped:" >&2
    cat "${shot%.png}.windows" >&2
    failed=1
  fi
done
exit "$failed"
