#!/usr/bin/env bash
# Every window is placed before it is first shown: the real program under Xvfb and a window manager
# (openbox) at 96 and 120 dpi, logged in automatically (the main window), then the mini player opened
# from it (the strip and its usage tips). The window system's own record of the screen (the structure events of the root
# window: each window manager frame as it is made, configured and mapped) says where and how large each
# window was when it first came on the screen; that must be where it stands at the end, not a corner
# it leaves a moment later.
#
# usage: placed_before_shown.sh TAVRIMO_EXECUTABLE DATA_FOLDER OUTPUT_FOLDER
# Exits 77 (skipped) when Xvfb, ImageMagick, xev, xdotool, openbox or iconv is missing.
set -euo pipefail

readonly WIDTH=1280 HEIGHT=800
# The main window (800 x 600 pixels) in the middle of the screen; its button "迷你" at 116, 481 in it.
readonly MINI_X=$(((WIDTH - 800) / 2 + 116)) MINI_Y=$(((HEIGHT - 600) / 2 + 481))

SMOKE_NAME=placed_before_shown
source "$(dirname "$0")/smoke_lib.sh"

# Reads an xev trace of the root window's structure events: per window, its place and size when it was
# first mapped and its last ones ("x,y,width,height"), a line each in the order of the first maps.
first_and_last_places() {
  awk '
    /^[A-Za-z]+ event,/ { type = $1; next }
    type == "CreateNotify" || type == "ConfigureNotify" || type == "MapNotify" {
      w = ""
      for (i = 1; i < NF; i++) if ($i == "window") w = $(i + 1)
      sub(/,$/, "", w)
      if (type == "MapNotify") {
        if (!(w in first)) { first[w] = place[w]; order[++n] = w }
      } else if (match($0, /\(-?[0-9]+,-?[0-9]+\), width [0-9]+, height [0-9]+/)) {
        p = substr($0, RSTART, RLENGTH)
        gsub(/[()]|width |height /, "", p)
        gsub(/, /, ",", p)
        place[w] = p
      }
      type = ""
    }
    END { for (i = 1; i <= n; i++) print order[i], first[order[i]], place[order[i]] }
  ' "$1"
}

if [ "${1:-}" = "--inner" ]; then
  shift
  program=$1 out=$2
  trace=$out.xev
  smoke_window_manager
  xev -root -event substructure >"$trace" 2>&1 &
  sleep 0.5 # xev selects the root window's events as it starts
  smoke_launch "$program" "$out.log"
  smoke_wait_drawn "$out.png" $((WIDTH / 2)) $((HEIGHT / 2))
  sleep 0.5
  xdotool mousemove "$MINI_X" "$MINI_Y" click 1
  # The main window, the strip and the strip's usage tips: three windows mapped.
  for _ in $(seq 1 100); do
    [ "$(first_and_last_places "$trace" | wc -l)" -ge 3 ] && break
    sleep 0.2
  done
  sleep 1
  smoke_alive
  import -window root "$out.png"
  first_and_last_places "$trace" >"$out.txt"
  exit 0
fi

executable=$(realpath "$1")
data=$(realpath "$2")
out=$(realpath -m "$3")
smoke_require xvfb-run Xvfb import xev xdotool openbox iconv

mkdir -p "$out"
smoke_program_folder "$data" "$executable"
user="$folder/user/默认用户"
# The default user logs in at start; nothing read aloud; the usage tips are on.
printf 1 >"$user/../userauto.sim"
smoke_edit_ini "$user/set.ini" -e 's/^\(要点[0-9]\)=.*/\1=1/' -e 's/^自动播放=.*/自动播放=False/' \
  -e 's/^朗读次数=.*/朗读次数=0/'

export SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
failed=0
for dpi in 96 120; do
  run=$out/placed_before_shown_$dpi
  # At 120 dpi the program scales its windows itself, as on a desktop without scaling of its own.
  QT_FONT_DPI=$dpi QT_ENABLE_HIGHDPI_SCALING=0 xvfb-run --auto-servernum \
    --server-args="-screen 0 ${WIDTH}x${HEIGHT}x24" bash "$0" --inner "$folder/tavrimo" "$run"
  echo "placed_before_shown: $dpi dpi: each window mapped, where it came on the screen and where it stood" \
    "at the end, x,y,width,height (trace: $run.xev)"
  cat "$run.txt"
  while read -r window first last; do
    if [ "$first" != "$last" ]; then
      echo "placed_before_shown: $dpi dpi: window $window came on the screen at $first and then stood at $last" >&2
      failed=1
    fi
  done <"$run.txt"
  if [ "$(wc -l <"$run.txt")" -lt 3 ]; then
    echo "placed_before_shown: $dpi dpi: the main window, the mini player and its tips were not all shown" >&2
    failed=1
  fi
done
exit "$failed"
