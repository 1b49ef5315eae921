#!/usr/bin/env bash
# On a desktop set to 120 dpi, where Qt itself would scale by 1.25, every frame keeps its four edges: the
# real program under Xvfb and openbox, with Qt's own scaling left on as such a desktop has it, and the
# program's controls found from the main window's place and width (800 pixels as designed, times Qt's
# scale). Each control below is found as the box of its own pixels, at least as large as the control's
# design size (a control that is not found has no box), and each side of that box must be a line of its
# frame:
# - the review window's list;
# - the sentence edit panel's three text boxes (the note box with its scroll bar);
# - a word card in the sentence window (its frame outside its white), and its meaning editor, opened
#   over a meaning of several lines: the editor shows what is typed into it, on the card where the
#   meaning stood, and nothing of a line above shows over the editor's top edge.
#
# usage: scaled_desktop_edges.sh TAVRIMO_EXECUTABLE DATA_FOLDER OUTPUT_FOLDER
# Exits 77 (skipped) when Xvfb, ImageMagick, xdotool, openbox or iconv is missing.
set -euo pipefail

readonly SCREEN_W=1280 SCREEN_H=800

SMOKE_NAME=scaled_desktop_edges
source "$(dirname "$0")/smoke_lib.sh"

if [ "${1:-}" = "--inner" ]; then
  shift
  program=$1 out=$2 log=$3
  smoke_window_manager
  smoke_launch "$program" "$log"
  smoke_wait_drawn "$out/edges_start.png" $((SCREEN_W / 2)) $((SCREEN_H / 2))
  sleep 1

  # The main window's place and its scale in hundredths (800 pixels wide as designed).
  win=$(xdotool search --onlyvisible --name '^Tavrimo$' | head -n 1)
  geometry=$(xdotool getwindowgeometry "$win")
  read -r X Y <<<"$(sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p' <<<"$geometry")"
  W=$(sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p' <<<"$geometry")
  F=$((W * 100 / 800))
  echo "scaled_desktop_edges: the main window at $X,$Y, $W pixels wide (scale $F/100)"
  # A length of the design in screen pixels, and a point of the window on the screen.
  px() { echo $(($1 * F / 100)); }
  at() { echo $((X + $1 * F / 100)) $((Y + $2 * F / 100)); }
  click_at() { xdotool mousemove $(at "$1" "$2") click 1; }

  failed=0
  fail() {
    echo "scaled_desktop_edges: FAIL: $*"
    failed=1
  }
  # The box "x y w h" (screen pixels) of the pixels of an area of SHOT for which an fx expression holds.
  box_of() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -fx "$6" -bordercolor black -border 1 -format '%@' info: |
      sed 's/\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)/\3 \4 \1 \2/' |
      awk -v x="$2" -v y="$3" '{ print x + $1 - 1, y + $2 - 1, $3, $4 }'
  }
  # Whether a line of SHOT (x y w h, one pixel thick) is a frame's: nine tenths of it for the expression.
  frame_line() {
    local n
    n=$(smoke_count "$1" "$2" "$3" "$4" "$5" "$6") || return 1
    [ $((n * 10)) -ge $(($4 * $5 * 9)) ]
  }
  # The four sides of a box "x y w h" of SHOT, each a frame's line for the expression (inside: the box's
  # own outer rows and columns; outside: the lines around it). NAME names it in messages. The box is at
  # least the control's design size, DESIGN "w h" in design pixels (a pixel less for rounding): a box of
  # nothing found, or of a part of the control, is no frame.
  four_sides() {
    local shot=$1 name=$2 where=$3 expr=$4 x y w h dw dh
    read -r x y w h <<<"$5"
    read -r dw dh <<<"$6"
    if [ "$where" = outside ]; then
      x=$((x - 1)) y=$((y - 1)) w=$((w + 2)) h=$((h + 2))
    fi
    echo "scaled_desktop_edges: $name at $x,$y, ${w}x$h (designed $(px "$dw")x$(px "$dh"))"
    if [ "${w:-0}" -lt $(($(px "$dw") - 1)) ] || [ "${h:-0}" -lt $(($(px "$dh") - 1)) ]; then
      fail "$name is not found whole: its box is smaller than the control"
      return
    fi
    frame_line "$shot" "$((x + 2))" "$y" "$((w - 4))" 1 "$expr" || fail "$name has no top edge"
    frame_line "$shot" "$((x + 2))" "$((y + h - 1))" "$((w - 4))" 1 "$expr" || fail "$name has no bottom edge"
    frame_line "$shot" "$x" "$((y + 2))" 1 "$((h - 4))" "$expr" || fail "$name has no left edge"
    frame_line "$shot" "$((x + w - 1))" "$((y + 2))" 1 "$((h - 4))" "$expr" || fail "$name has no right edge"
  }
  # The box of the pixels of a control, in a design area around it (x y w h, design pixels of the
  # window) on a plain ground: every pixel unlike the area's top-left one.
  control_box() {
    local shot=$1 x0 y0
    read -r x0 y0 <<<"$(at "$2" "$3")"
    local ground
    ground=$(convert "$shot" -format "%[fx:round(255*p{$x0,$y0}.r)],%[fx:round(255*p{$x0,$y0}.g)],%[fx:round(255*p{$x0,$y0}.b)]" info:)
    IFS=, read -r r g b <<<"$ground"
    box_of "$shot" "$x0" "$y0" "$(px "$4")" "$(px "$5")" \
      "abs(255*r-$r)+abs(255*g-$g)+abs(255*b-$b)>12?1:0"
  }
  readonly GREY_FRAME='intensity<0.8?1:0'

  # The review window ("复习"), its list of the lessons due (1245, 2235, 9480 x 5088 twips).
  click_at 116 524
  sleep 2.5
  shot=$out/edges_review.png
  import -window root "$shot"
  four_sides "$shot" "review list" inside "$GREY_FRAME" "$(control_box "$shot" 79 146 641 347)" "632 339"
  click_at 659 518 # 取消
  sleep 1.5

  # The sentence window ("句子") and its edit panel (the settings menu's second item): the boxes of the
  # English (780 from the panel's top), the Chinese (2250) and the note (3420), the panel at 2085, 1950.
  click_at 116 203
  sleep 2.5
  click_at 680 104
  sleep 1
  xdotool key Down Down Return
  sleep 1.5
  shot=$out/edges_edit_panel.png
  import -window root "$shot"
  four_sides "$shot" "English box" inside "$GREY_FRAME" "$(control_box "$shot" 151 180 481 71)" "475 67"
  four_sides "$shot" "Chinese box" inside "$GREY_FRAME" "$(control_box "$shot" 151 278 481 47)" "475 43"
  four_sides "$shot" "note box" inside "$GREY_FRAME" "$(control_box "$shot" 151 356 481 69)" "475 65"
  click_at 589 455 # 取消
  sleep 1

  # Sentence 3 ("下一句" twice), "Here you are. ...": the card of "Here", below and right of the word.
  click_at 651 521
  sleep 1
  click_at 651 521
  sleep 1.5
  click_at 128 173
  sleep 1.5
  shot=$out/edges_card.png
  import -window root "$shot"
  read -r x0 y0 <<<"$(at 140 186)"
  # The card is found by its frame's grey (the sentence box behind it is as white as the card); the
  # area stops above the check boxes' captions. It is at least as large as designed (128 x 78).
  card_frame() {
    box_of "$1" "$x0" "$y0" "$(px 200)" "$(px 133)" 'abs(r-0.251)<0.02&&abs(g-0.251)<0.02&&abs(b-0.251)<0.02?1:0'
  }
  frame=$(card_frame "$shot")
  four_sides "$shot" "word card" inside 'intensity<0.5?1:0' "$frame" "128 78"
  card_shot=$shot
  read -r x y w h <<<"$frame"
  card="$((x + 1)) $((y + 1)) $((w - 2)) $((h - 2))"

  # The meaning editor over a meaning of several lines (a click on the meaning opens it; typed text
  # replaces the selected meaning, and is never committed: the program is stopped).
  read -r x y w h <<<"$card"
  xdotool mousemove $((x + $(px 15))) $((y + $(px 62))) click 1
  sleep 1
  xdotool type --delay 20 "adv. here and there, in this place, at this point; n. this place; interj. used to call attention"
  sleep 1.5
  shot=$out/edges_editor.png
  import -window root "$shot"
  # The editor is there: the card stands as it stood, and on its first two lines (56 to 86 design
  # pixels below the card's top) the typed text shows where the meaning stood.
  [ "$(card_frame "$shot")" = "$frame" ] || fail "the word card moved or went away at the click on its meaning"
  convert "$card_shot" "$shot" -compose difference -composite "$out/edges_editor_typed.png"
  typed=$(smoke_count "$out/edges_editor_typed.png" $((x + 2)) $((y + $(px 56))) $((w - 4)) $(px 30) 'intensity>0.2?1:0')
  echo "scaled_desktop_edges: the meaning editor changed $typed pixels of the card's meaning lines"
  [ "$typed" -gt 100 ] || fail "the meaning editor did not open over the meaning"
  # Between the phonetic's ink and the editor's first line (49 to 56 design pixels below the card's
  # top; the editor stands at 56) nothing is drawn.
  ink=$(smoke_count "$shot" $((x + 2)) $((y + $(px 49))) $((w - 4)) $(($(px 56) - $(px 49) + 1)) 'intensity<0.6?1:0')
  echo "scaled_desktop_edges: $ink pixels of ink above the meaning editor's first line"
  [ "$ink" -eq 0 ] || fail "the meaning editor shows a line above its top edge"
  exit "$failed"
fi

executable=$(realpath "$1")
data=$(realpath "$2")
out=$(realpath -m "$3")
smoke_require xvfb-run Xvfb import convert xdotool openbox iconv

mkdir -p "$out"
smoke_program_folder "$data" "$executable"
# The default user logs in at start on book 1's lesson 3 without usage tips; nothing is read aloud.
printf 1 >"$folder/user/userauto.sim"
smoke_edit_ini "$folder/user/默认用户/set.ini" -e 's/^书本=.*/书本=1/' -e 's/^课文=.*/课文=3/' \
  -e 's/^朗读次数=.*/朗读次数=0/' -e 's/^自动播放=.*/自动播放=False/' -e 's/^\(要点[0-9]\)=.*/\1=0/'

export SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_ENABLE_HIGHDPI_SCALING QT_SCALE_FACTOR QT_SCALE_FACTOR_ROUNDING_POLICY
# 120 dpi as a desktop's setting gives it (Qt scales by its own rule; the program sees what Qt reports).
status=0
QT_FONT_DPI=120 xvfb-run --auto-servernum --server-args="-screen 0 ${SCREEN_W}x${SCREEN_H}x24" \
  bash "$0" --inner "$folder/tavrimo" "$out" "$out/edges.log" || status=$?
exit "$status"
