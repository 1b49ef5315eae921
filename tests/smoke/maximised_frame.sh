#!/usr/bin/env bash
# The maximised full-text and translation windows are framed edge to edge: the real program under Xvfb,
# logged in automatically with the windows' maximised setting on, opens the window from the main window's
# button, and a screenshot of the screen must show no patch of the bare window colour (&H808080) around
# the page: the skin and the frame pieces cover everything outside the viewport. The translation window's
# reset link, which stands on the top edge, must still be seen. The screen's height is one at which the
# last pieces down both sides are pulled away from the ones before them.
#
# usage: maximised_frame.sh TAVRIMO_EXECUTABLE DATA_FOLDER OUTPUT_FOLDER
# Exits 77 (skipped) when Xvfb, ImageMagick or xdotool is missing.
set -euo pipefail

readonly WIDTH=1360 HEIGHT=990

SMOKE_NAME=maximised_frame
source "$(dirname "$0")/smoke_lib.sh"

if [ "${1:-}" = "--inner" ]; then
  shift
  program=$1 button_y=$2 shot=$3 log=$4
  smoke_launch "$program" "$log"
  # The main window (800 x 600 pixels at any dpi) stands in the middle of the screen.
  left=$(((WIDTH - 800) / 2)) top=$(((HEIGHT - 600) / 2))
  smoke_wait_drawn "$shot" $((left + 400)) $((top + 300))
  sleep 1
  xdotool mousemove $((left + 116)) $((top + button_y)) click 1
  # Maximised, the window reaches the screen's bottom-right corner.
  smoke_wait_drawn "$shot" $((WIDTH - 2)) $((HEIGHT - 2))
  sleep 1.5 # let it finish drawing, then keep the final picture
  import -window root "$shot"
  exit 0
fi

executable=$(realpath "$1")
data=$(realpath "$2")
out=$(realpath -m "$3")
smoke_require xvfb-run Xvfb import convert xdotool iconv

mkdir -p "$out"
smoke_program_folder "$data" "$executable"
# The default user logs in at start; the study windows open maximised and without their usage tips.
printf 1 >"$folder/user/userauto.sim"
smoke_edit_ini "$folder/user/默认用户/set.ini" -e 's/^窗口最大化=.*/窗口最大化=True/' -e 's/^\(要点[0-9]\)=.*/\1=0/'

export SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
failed=0
# window, the main window's button (its middle, pixels from the window's top), dots per inch
for run in "fulltext 289 96" "translation 332 120"; do
  read -r window button_y dpi <<<"$run"
  shot="$out/maximised_$window.png"
  # At 120 dpi the program scales its windows itself, as on a desktop without scaling of its own.
  QT_FONT_DPI=$dpi QT_ENABLE_HIGHDPI_SCALING=0 xvfb-run --auto-servernum \
    --server-args="-screen 0 ${WIDTH}x${HEIGHT}x24" \
    bash "$0" --inner "$folder/tavrimo" "$button_y" "$shot" "$out/maximised_$window.log"
  # Bare window colour: patches of at least 5 x 5 pixels (anti-aliased text never makes one).
  bare=$(convert "$shot" -fill black +opaque '#808080' -fill white -opaque '#808080' \
    -morphology Erode Square:2 -format '%[fx:round(mean*w*h)]' info:)
  echo "maximised_frame: $window at $dpi dpi, $bare pixels of bare window colour ($shot)"
  [ "$bare" -eq 0 ] || failed=1
  if [ "$window" = translation ]; then
    # The reset link "重置" (74 pixels left of the right edge, 107 down, at any dpi), in its blue or
    # near it where anti-aliased; its two characters give about a hundred such pixels.
    link=$(convert "$shot" -crop "44x22+$((WIDTH - 80))+101" +repage -fuzz 20% -fill black \
      +opaque '#1C4185' -fill white -opaque '#1C4185' -format '%[fx:round(mean*w*h)]' info:)
    echo "maximised_frame: $link pixels of the reset link's colour at the top right"
    [ "$link" -gt 20 ] || failed=1
  fi
done
exit "$failed"
