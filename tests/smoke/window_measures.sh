#!/usr/bin/env bash
# Measures of the dressed windows, read off screenshots of the real program under Xvfb at 96 and 120 dpi
# (the windows are the same size in pixels at both):
# - translation window: each number icon ends a few pixels before the page's number column does, so
#   that a gap stands between the icon and the sentence's first letter; every sentence starts at one
#   column, whether it begins with its first word, a blank or a paragraph's bar;
# - usage-tips window over it, and the main window: a gap of the body's colour between the title band and
#   the counter row, the version label;
# - the page's scroll-bar step buttons show their arrows (a few dozen pixels of ink, not a dot);
# - sentence window: the white margin strip left of the sentence is one with the white margin of its well;
# - fill-in window: the margin strip is one with the white sheet under the sentence, and the mask over the
#   hidden Chinese line is a row of light-grey blocks, one a Chinese character wide per character.
#
# usage: window_measures.sh TAVRIMO_EXECUTABLE DATA_FOLDER OUTPUT_FOLDER
# Exits 77 (skipped) when Xvfb, ImageMagick, xdotool or iconv is missing.
set -euo pipefail

readonly WIDTH=1280 HEIGHT=800
# The main window and the study windows that take its place (800 x 600 pixels) stand in the middle.
readonly LEFT=$(((WIDTH - 800) / 2)) TOP=$(((HEIGHT - 600) / 2))

SMOKE_NAME=window_measures
source "$(dirname "$0")/smoke_lib.sh"

if [ "${1:-}" = "--inner" ]; then
  shift
  program=$1 out=$2 dpi=$3 log=$4
  smoke_launch "$program" "$log"
  shot=$out/measure_$dpi.png
  SHOT_PREFIX=$out/measure_${dpi}
  smoke_wait_drawn "$shot" $((LEFT + 400)) $((TOP + 300))
  sleep 1
  # The main window's buttons "互译", "句子" and "填空" (their middles), the close buttons of the usage
  # tips (334 x 222 in the middle of the screen, its button's middle at 315, 12) and of the study windows.
  tips_x=$(((WIDTH - 334) / 2 + 315 - LEFT)) tips_y=$(((HEIGHT - 222) / 2 + 12 - TOP))
  smoke_click_and_shoot 116 332 2.5 translation
  smoke_click_and_shoot "$tips_x" "$tips_y" 0.5 translation_alone
  smoke_click_and_shoot 781 14 1 main
  smoke_click_and_shoot 116 203 2.5 sentence
  smoke_click_and_shoot "$tips_x" "$tips_y" 0.5 sentence_alone
  smoke_click_and_shoot 781 14 1 main_again
  smoke_click_and_shoot 116 396 3 fillin
  smoke_click_and_shoot "$tips_x" "$tips_y" 0.5 fillin_alone
  exit 0
fi

executable=$(realpath "$1")
data=$(realpath "$2")
out=$(realpath -m "$3")
smoke_require xvfb-run Xvfb import convert xdotool iconv

mkdir -p "$out"
smoke_program_folder "$data" "$executable"
user="$folder/user/默认用户"
# The default user logs in at start, on the last book's first lesson, and nothing is read aloud. The
# translation window opens in its contrast mode (a page taller than the window); the fill-in window hides
# the Chinese line; "diaries" of the first sentence is a new word, so that the fill-in window opens.
printf 1 >"$folder/user/userauto.sim"
smoke_edit_ini "$user/set.ini" -e '/^\[听写练习\]/,/^\[/ s/^显示中文=.*/显示中文=0/' -e 's/^学习方式=.*/学习方式=2/' \
  -e 's/^书本=.*/书本=4/' -e 's/^课文=.*/课文=1/' -e 's/^朗读次数=.*/朗读次数=0/' -e 's/^自动播放=.*/自动播放=False/'
mark="\\'a1\\'ee" # "☆" in the lesson file's rich text
sed -i "s/kept diaries for/kept diaries${mark//\\/\\\\} for/" "$user/book/4/1.knt"
grep -qF "diaries$mark for" "$user/book/4/1.knt"

export SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

failed=0
fail() {
  echo "window_measures: FAIL at $dpi dpi: $*"
  failed=1
}
# A window's text under its title band (SHOT LEFT TOP X WIDTH WHAT: the window's place on the screen,
# the text's columns in the window): down the window's left margin, the last row of the band (its
# colours are darker than the body's), then the first row below it with ink of the text; a row of the
# body's colour must stand between them.
clear_of_band() {
  local band=0 text=-1 r
  for r in $(seq 0 45); do
    [ "$(convert "$1" -format "%[fx:round(255*p{$(($2 + 5)),$(($3 + r))}.r)]" info:)" -lt 228 ] && band=$r
  done
  for r in $(seq $((band + 1)) 60); do
    if [ "$(smoke_count "$1" $(($2 + $4)) $(($3 + r)) "$5" 1 'intensity<0.5?1:0')" -gt 0 ]; then
      text=$r
      break
    fi
  done
  echo "window_measures: $dpi dpi: $6: the title band ends at row $band, the text starts at row $text"
  [ "$band" -gt 0 ] || fail "the $6 has no title band above it"
  [ "$text" -gt $((band + 1)) ] || fail "the $6 touches the title band"
}
# Whether pixels of a screenshot (SHOT X Y X Y ...) are all pure white.
white() {
  local shot=$1
  shift
  while [ $# -gt 0 ]; do
    [ "$(smoke_count "$shot" "$1" "$2" 1 1 'r==1&&g==1&&b==1?1:0')" = 1 ] || return 1
    shift 2
  done
}
# Where the sentences of a page of sentence lines start (SHOT): for each number icon wholly in the
# viewport (x 36..300 of the window, rows 125..531), the first column of ink right of the icon (from 66)
# on the rows of the icon's ▶ and a few around, in the window's pixels.
sentence_starts() {
  convert "$1" -crop "264x407+$((LEFT + 36))+$((TOP + 125))" +repage -colorspace gray -compress none pgm:- |
    tr -s ' \n' '\n\n' | awk '
      NR == 2 { w = $1 } NR == 3 { h = $1 } NR > 4 { p = NR - 5; v[int(p / w), p % w] = $1 }
      END {
        for (r = 0; r < h; r++) { icon[r] = 0; for (c = 2; c <= 28; c++) if (v[r, c] < 100) icon[r] = 1 }
        for (r = 3; r < h - 3; r++) {
          if (!icon[r] || icon[r - 1]) continue
          for (e = r; e + 1 < h && icon[e + 1]; e++) {}
          if (e >= h - 4) continue # cut by the viewport
          start = -1
          for (c = 30; c < w && start < 0; c++) for (y = r - 3; y <= e + 3; y++) if (v[y, c] < 128) start = c
          printf "%d ", 36 + start
        }
      }'
}

for dpi in 96 120; do
  # At 120 dpi the program scales its windows itself, as on a desktop without scaling of its own.
  QT_FONT_DPI=$dpi QT_ENABLE_HIGHDPI_SCALING=0 xvfb-run --auto-servernum \
    --server-args="-screen 0 ${WIDTH}x${HEIGHT}x24" \
    bash "$0" --inner "$folder/tavrimo" "$out" "$dpi" "$out/measure_$dpi.log"
  shot=$out/measure_${dpi}_translation.png

  # Number icons: the page's number column ends 73 pixels into the window (the viewport at 32, the column
  # 41 wide), where the sentence begins. Over the first icon's rows the icon has ink in its left part and
  # the three columns before the column's edge are the page's white.
  x=$((LEFT + 73)) y=$((TOP + 134))
  icon=$(smoke_count "$shot" $((x - 35)) "$y" 25 26 'intensity<0.95?1:0')
  gap=$(smoke_count "$shot" $((x - 3)) "$y" 3 26 'intensity<0.99?1:0')
  echo "window_measures: $dpi dpi: number icon $icon pixels of ink, $gap before the column's edge"
  [ "$icon" -gt 100 ] || fail "no number icon at the page's left"
  [ "$gap" -eq 0 ] || fail "the number icon reaches the column's edge, where the sentence starts"
  # Every sentence starts where the first does (its first letter's ink within a column of it): the
  # lesson's sentences begin with their first word, a blank or a bar.
  starts=$(sentence_starts "$out/measure_${dpi}_translation_alone.png")
  echo "window_measures: $dpi dpi: the sentences start at $starts"
  read -r -a columns <<<"$starts"
  [ "${#columns[@]}" -ge 6 ] || fail "fewer than six sentences are seen on the translation page"
  for c in "${columns[@]}"; do
    [ "$c" -ge 66 ] && [ $((c - columns[0])) -le 1 ] && [ $((columns[0] - c)) -le 1 ] ||
      fail "a sentence starts at $c, apart from the first at ${columns[0]}"
  done

  # Usage tips (334 x 222, in the middle of the screen): its counter row under the title band.
  tl=$(((WIDTH - 334) / 2)) tt=$(((HEIGHT - 222) / 2))
  clear_of_band "$shot" "$tl" "$tt" 15 130 "tips counter"
  # Main window: its version label ("版本：3.8", 611 pixels in) under the title band.
  clear_of_band "$out/measure_${dpi}_main.png" "$LEFT" "$TOP" 605 70 "main window's version label"

  # Scroll-bar step buttons at the viewport's right edge (the top and the bottom one).
  up=$(smoke_count "$shot" $((LEFT + 745)) $((TOP + 124)) 25 18 'intensity<0.4?1:0')
  down=$(smoke_count "$shot" $((LEFT + 745)) $((TOP + 514)) 25 18 'intensity<0.4?1:0')
  echo "window_measures: $dpi dpi: scroll arrows $up and $down pixels of ink"
  [ "$up" -ge 12 ] && [ "$down" -ge 12 ] || fail "a scroll button's arrow is hardly seen"
  [ "$up" -le 150 ] && [ "$down" -le 150 ] || fail "no scroll button's face around its arrow"

  # Sentence window: the margin strip (96..110 x 162..284) and the well's margin above and below it are
  # one white, left of the sentence's words (from 115).
  shot=$out/measure_${dpi}_sentence_alone.png
  words=$(smoke_count "$shot" $((LEFT + 115)) $((TOP + 162)) 500 120 'intensity<0.5?1:0')
  [ "$words" -gt 100 ] || fail "the sentence window shows no sentence"
  white "$shot" $((LEFT + 103)) $((TOP + 158)) $((LEFT + 103)) $((TOP + 220)) $((LEFT + 103)) $((TOP + 300)) ||
    fail "the sentence window's margin strip stands apart from its well"

  # Fill-in window: the margin strip (91..108 x 160..289) on the sentence's white sheet (85..690 x
  # 150..310), left of the sentence's blanks (from 108), and the mask over the hidden Chinese line (from
  # 138, 364): blocks of light grey.
  shot=$out/measure_${dpi}_fillin_alone.png
  blanks=$(smoke_count "$shot" $((LEFT + 115)) $((TOP + 162)) 500 120 'intensity<0.5?1:0')
  [ "$blanks" -gt 100 ] || fail "the fill-in window shows no sentence"
  white "$shot" $((LEFT + 100)) $((TOP + 155)) $((LEFT + 100)) $((TOP + 220)) $((LEFT + 675)) $((TOP + 300)) ||
    fail "the fill-in window's margin strip stands apart from the sheet under the sentence"
  mask=$(smoke_count "$shot" $((LEFT + 135)) $((TOP + 356)) 110 26 'abs(r-0.878)<0.03&&abs(g-0.878)<0.03&&abs(b-0.878)<0.03?1:0')
  echo "window_measures: $dpi dpi: fill-in mask $mask pixels of its grey"
  [ "$mask" -ge 600 ] || fail "the mask over the hidden Chinese line is hardly seen"
done
exit "$failed"
