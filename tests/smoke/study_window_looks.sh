#!/usr/bin/env bash
# The looks of the study windows, read off screenshots of the real program under Xvfb and openbox at 96
# and 120 dpi (the windows are the same size in pixels at both). The lesson's first sentence begins with
# a blank and wraps onto a second line; the lesson has 150 sentences, 103 marked words.
# - sentence window: the English box shows no tinted ground around its white words, both lines of the
#   sentence start in the same column, and the count "150" ends before the "句" after it;
# - fill-in window (at its last sentence) and dictation window (at sentence 147): both numbers of three
#   digits stand clear of the captions after them, "句，" and "句"; the fill-in window's finished-sentence
#   message's white ends at the input box's right edge;
# - new-word drill: at its last word, the count and the word's number (103 of 103) stand clear of the
#   captions around them; at its first, the sentence's two lines start in the same column, its Chinese
#   lines stand apart, and the captions beside the four number boxes ("朗读 [2] 次") stand clear of them;
# - full-text window: the small "设置" (with the focus, after its menu) draws its caption on none of its
#   bevel's lines; at the end of the contrast page each sentence number of three digits shows whole, its
#   full stop included, in the column before its sentence;
# - translation window: a sentence without a blank before its first word stands clear of the ▶ button,
#   and the lesson band runs to the viewport's right edge.
#
# usage: study_window_looks.sh TAVRIMO_EXECUTABLE DATA_FOLDER OUTPUT_FOLDER
# Exits 77 (skipped) when Xvfb, openbox, ImageMagick, xdotool or iconv is missing.
set -euo pipefail

readonly WIDTH=1280 HEIGHT=800
# The main window and the study windows that take its place (800 x 600 pixels) stand in the middle.
readonly LEFT=$(((WIDTH - 800) / 2)) TOP=$(((HEIGHT - 600) / 2))

SMOKE_NAME=study_window_looks
source "$(dirname "$0")/smoke_lib.sh"

if [ "${1:-}" = "--inner" ]; then
  shift
  program=$1 out=$2 dpi=$3 log=$4
  smoke_window_manager
  smoke_launch "$program" "$log"
  shot=$out/looks_$dpi.png
  SHOT_PREFIX=$out/looks_${dpi}
  smoke_wait_drawn "$shot" $((LEFT + 400)) $((TOP + 300))
  sleep 1
  # The main window's buttons "句子", "填空", "生词", "全文" and "互译" (their middles); the close buttons
  # of the usage tips (334 x 222 in the middle of the screen, its button's middle at 315, 12) and of the
  # study windows. The drill shows no tips.
  tips_x=$(((WIDTH - 334) / 2 + 315 - LEFT)) tips_y=$(((HEIGHT - 222) / 2 + 12 - TOP))
  smoke_click_and_shoot 116 203 2.5 sentence
  smoke_click_and_shoot "$tips_x" "$tips_y" 0.5 sentence_alone
  smoke_click_and_shoot 781 14 1 main
  smoke_click_and_shoot 116 396 3 fillin
  smoke_click_and_shoot "$tips_x" "$tips_y" 0.5 fillin_alone
  # From the last sentence the next step leads back to the first; there the fill button's key fills the
  # blanks one by one, up to the finished sentence.
  xdotool key Next
  sleep 1
  for _ in $(seq 1 30); do
    xdotool key F2
    sleep 0.15
  done
  sleep 1
  import -window root "$out/looks_${dpi}_fillin_done.png"
  smoke_click_and_shoot 781 14 1 main_again
  smoke_click_and_shoot 116 439 3 dictation
  smoke_click_and_shoot "$tips_x" "$tips_y" 0.5 dictation_alone
  smoke_click_and_shoot 781 14 1 main_dictation
  # The drill opens at its last word; the next step leads back to the first.
  smoke_click_and_shoot 116 246 2.5 drill_last
  xdotool key Next
  sleep 2
  import -window root "$out/looks_${dpi}_drill.png"
  smoke_click_and_shoot 781 14 1 main_third
  smoke_click_and_shoot 116 289 2.5 fulltext
  smoke_click_and_shoot "$tips_x" "$tips_y" 0.5 fulltext_alone
  # "设置" pops its menu; Escape closes it and leaves the button with the focus.
  smoke_click_and_shoot 738 112 1 fulltext_menu
  xdotool key Escape
  sleep 0.5
  import -window root "$out/looks_${dpi}_fulltext_focus.png"
  # The wheel over the page scrolls it to its end.
  xdotool mousemove $((LEFT + 400)) $((TOP + 300)) click --repeat 250 --delay 5 5
  sleep 1
  import -window root "$out/looks_${dpi}_fulltext_end.png"
  smoke_click_and_shoot 781 14 1 main_fourth
  smoke_click_and_shoot 116 332 2.5 translation
  smoke_click_and_shoot "$tips_x" "$tips_y" 0.5 translation_alone
  exit 0
fi

executable=$(realpath "$1")
data=$(realpath "$2")
out=$(realpath -m "$3")
smoke_require xvfb-run Xvfb openbox import convert xdotool iconv

mkdir -p "$out"
smoke_program_folder "$data" "$executable"
user="$folder/user/默认用户"
# The default user logs in at start, on the last book's first lesson, at its first sentence, and nothing
# is read aloud. "diaries" of the first sentence is a new word, so that the drill and the fill-in window
# open; the first sentence begins with a blank; 141 short sentences follow the lesson's own 9, the last
# 51 with two new words each. The fill-in window opens at the last sentence, the dictation window at
# sentence 147, the drill at its last word (the drill steps by hand); the last sentence or word leads
# back to the first, not on to the next lesson. The full-text window opens on its contrast page, with
# sentence numbers.
printf 1 >"$folder/user/userauto.sim"
smoke_edit_ini "$user/set.ini" -e 's/^书本=.*/书本=4/' -e 's/^课文=.*/课文=1/' -e 's/^句子=.*/句子=1/' \
  -e 's/^朗读次数=.*/朗读次数=0/' -e 's/^自动播放=.*/自动播放=False/' -e 's/^自动跳转下一课=.*/自动跳转下一课=0/' \
  -e '/^\[听写练习\]/,/^\[/s/^句子=.*/句子=150/' -e '/^\[听写测试\]/,/^\[/s/^句子=.*/句子=147/' \
  -e 's/^单词位置=.*/单词位置=103/' -e 's/^播放模式=.*/播放模式=0/' -e 's/^学习模式=.*/学习模式=2/' \
  -e 's/^显示句子序号=.*/显示句子序号=True/'
lesson="$user/book/4/1.knt"
mark="\\'a1\\'ee" # "☆" in the lesson file's rich text
sed -i -e "s/kept diaries for/kept diaries${mark//\\/\\\\} for/" -e 's/\*People have kept/* People have kept/' "$lesson"
grep -qF "diaries$mark for" "$lesson"
grep -qF "* People have kept" "$lesson"
more=$(for i in $(seq 1 141); do
  if [ "$i" -le 90 ]; then
    printf ' More %d.#x#000# #0#0#0#0*' "$i"
  else
    printf ' Red%s cats%s %d.#x#000# #0#0#0#0*' "$mark" "$mark" "$i"
  fi
done)
sed -i "s/\\*\\r\$/*${more//\\/\\\\}\\r/" "$lesson" # the lesson's last "*" ends its line of rich text
grep -qF "More 90.#x#000# #0#0#0#0*" "$lesson"
grep -qF "Red$mark cats$mark 141.#x#000# #0#0#0#0*" "$lesson"

export SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

failed=0
fail() {
  echo "study_window_looks: FAIL at $dpi dpi: $*"
  failed=1
}
# Pixels of an area (x y w h in the study window's pixels) of a screenshot for which an fx expression
# holds.
count() {
  smoke_count "$1" $((LEFT + $2)) $((TOP + $3)) "$4" "$5" "$6"
}
# The first (or last, with "last") column of an area (x y w h) with ink (intensity below 0.5, or below
# a given level), in the window's pixels; -1 without ink, or when the area's own first (last) column has
# ink: ink that runs in from outside the area has no edge in it.
ink_column() {
  local shot=$1 x=$2 y=$3 w=$4 h=$5 which=${6:-first} level=${7:-0.5} c
  local columns
  columns=$(seq "$x" $((x + w - 1)))
  [ "$which" = last ] && columns=$(seq $((x + w - 1)) -1 "$x")
  for c in $columns; do
    if [ "$(count "$shot" "$c" "$y" 1 "$h" "intensity<$level?1:0")" -gt 0 ]; then
      [ "$c" = "${columns%%$'\n'*}" ] && c=-1
      echo "$c"
      return
    fi
  done
  echo -1
}
# The captions of a counter line ("第 k 句，共 N 句", "本课共有生词 N 个，当前是第 M 个") are 12 pixels a
# character, their glyphs in the 13 rows from the line's TOP. Whether column C of such a line has ink.
line_inked() {
  [ "$(count "$1" "$2" "$3" 1 13 'intensity<0.75?1:0')" -gt 0 ]
}
# The run of inked columns that holds a caption's glyph, whatever touches it included: from the first
# inked column at or right of X (left of X, with "end"), the run's first (or last) column; -1 when the 12
# columns from X hold no ink.
ink_run() {
  local shot=$1 x=$2 top=$3 step=-1 c=$2 found=0
  [ "$4" = end ] && step=1
  for _ in $(seq 1 12); do
    line_inked "$shot" "$c" "$top" && found=1 && break
    c=$((c - step))
  done
  if [ "$found" -eq 0 ]; then
    echo -1
    return
  fi
  for _ in $(seq 1 60); do
    line_inked "$shot" $((c + step)) "$top" || break
    c=$((c + step))
  done
  echo "$c"
}
# A caption after a number (its cell from LEFT): the run of ink that holds its glyph starts after the
# cell's first column, as the glyph's own ink does, so the number keeps clear of it.
clear_after() {
  local shot=$1 what=$2 left=$3 top=$4 start
  start=$(ink_run "$shot" $((left + 3)) "$top" start)
  echo "study_window_looks: $dpi dpi: the ink of the $what starts at $start, its cell at $left"
  [ "$start" -gt "$left" ] || fail "a number of three digits runs into the $what after it"
}
# The runs of inked columns of a counter line (from X, W columns, the line at TOP), as "first-last"
# pairs in the window's pixels.
ink_runs() {
  convert "$1" -crop "$3x13+$((LEFT + $2))+$((TOP + $4))" +repage -colorspace gray -compress none pgm:- |
    tr -s ' \n' '\n\n' | awk -v x="$2" '
      NR == 2 { w = $1 } NR > 4 { p = NR - 5; if ($1 < 191) ink[p % w] = 1 }
      END { for (c = 0; c < w; c++) { if (ink[c] && !ink[c - 1]) s = c; if (ink[c] && !ink[c + 1]) print x + s "-" x + c } }'
}

for dpi in 96 120; do
  # At 120 dpi the program scales its windows itself, as on a desktop without scaling of its own.
  QT_FONT_DPI=$dpi QT_ENABLE_HIGHDPI_SCALING=0 xvfb-run --auto-servernum \
    --server-args="-screen 0 ${WIDTH}x${HEIGHT}x24" \
    bash "$0" --inner "$folder/tavrimo" "$out" "$dpi" "$out/looks_$dpi.log"

  # Sentence window. The English box (its inside 98..688 x 156..304): white words on white, no pixel of
  # a light tinted ground (bluish: blue well above red).
  shot=$out/looks_${dpi}_sentence_alone.png
  tint=$(count "$shot" 98 156 590 148 'r>0.45&&b-r>0.08?1:0')
  words=$(count "$shot" 98 156 590 148 'intensity<0.5?1:0')
  ground=$(count "$shot" 98 156 590 148 'r==1&&g==1&&b==1?1:0')
  echo "study_window_looks: $dpi dpi: sentence box, $tint pixels of a tinted ground, $words of the words'" \
    "ink, $ground of white"
  [ "$words" -gt 500 ] && [ "$ground" -gt $((590 * 148 / 2)) ] || fail "the sentence window shows no sentence on white"
  [ "$tint" -eq 0 ] || fail "the sentence window's words stand as white patches on a tinted ground"
  # The sentence's lines (their letters' rows about 164..182 and 190..208) start in one column: the
  # blank before the first word takes no room on the first line.
  first=$(ink_column "$shot" 100 164 80 18) second=$(ink_column "$shot" 100 190 80 18)
  echo "study_window_looks: $dpi dpi: sentence lines start at $first and $second"
  [ "$first" -ge 0 ] && [ "$second" -ge 0 ] && [ $((first - second)) -le 1 ] && [ $((second - first)) -le 1 ] ||
    fail "the sentence's first line starts apart from its second"
  # "共 150 句" (its line at 370): the count ends before the "句" (its cell from 630). (The captions of
  # these lines never move.)
  clear_after "$shot" "sentence window's 句" 630 370

  # Fill-in window at "第 150 句，共 150 句" (its line at 372) and dictation window at "第 147 句，共 150
  # 句" (at 370): each number ends before the caption after it, "句，" (its cell from 575 and 576) and
  # "句" (from 628).
  shot=$out/looks_${dpi}_fillin_alone.png
  clear_after "$shot" "fill-in window's 句，" 575 372
  clear_after "$shot" "fill-in window's 句" 628 372
  shot=$out/looks_${dpi}_dictation_alone.png
  clear_after "$shot" "dictation window's 句，" 576 370
  clear_after "$shot" "dictation window's 句" 628 370

  # Fill-in window: the message (its white from 161) ends at the input box's right edge (371): no white
  # right of it on the message's middle row.
  shot=$out/looks_${dpi}_fillin_done.png
  message=$(count "$shot" 300 470 60 1 'intensity<0.6&&g>r+0.1?1:0')
  past=$(count "$shot" 371 470 50 1 'r>0.99&&g>0.99&&b>0.99?1:0')
  echo "study_window_looks: $dpi dpi: fill-in message ($message green pixels), $past white pixels past the box"
  [ "$message" -gt 0 ] || fail "the fill-in window's finished-sentence message is not shown"
  [ "$past" -eq 0 ] || fail "the fill-in message's white runs past the input box"

  # New-word drill at "本课共有生词 103 个，当前是第 103 个" (its line at 307, from 88 to 308): each
  # digit stands apart, no run of ink wider than a digit (7 columns), so neither number touches a caption.
  # The count's digits are the first three runs right of "本课共有生词" (its cell ends at 165), the
  # word's number's the three before the line's last run, the "个" (a glyph, at most 12 columns).
  shot=$out/looks_${dpi}_drill_last.png
  runs=$(ink_runs "$shot" 88 220 307 | tr '\n' ' ')
  echo "study_window_looks: $dpi dpi: drill count line, runs of ink $runs"
  count_digits=$(tr ' ' '\n' <<<"$runs" | awk -F- '$1 >= 165 && n < 3 { print; n++ }')
  number_digits=$(tr ' ' '\n' <<<"$runs" | awk 'NF { r[++n] = $0 } END { for (i = n - 3; i < n; i++) if (i >= 1) print r[i] }')
  last=$(tr ' ' '\n' <<<"$runs" | awk 'NF { l = $0 } END { print l }')
  # The captions' glyphs and both numbers' digits: at least 4 runs right of the first caption.
  if [ "$(wc -w <<<"$count_digits")" -lt 3 ] || [ "$(wc -w <<<"$runs")" -lt 8 ]; then
    fail "the drill's count line is not seen"
  elif [ $((${last#*-} - ${last%-*})) -ge 12 ]; then
    fail "the drill's word number runs into the 个 after it"
  fi
  for r in $count_digits $number_digits; do
    [ $((${r#*-} - ${r%-*})) -lt 7 ] || fail "a number of three digits on the drill's count line touches a caption ($r)"
  done

  # New-word drill. The sentence's two lines (letters about 346..362 and 369..385) start in one column.
  shot=$out/looks_${dpi}_drill.png
  first=$(ink_column "$shot" 90 346 60 16) second=$(ink_column "$shot" 90 369 60 16)
  echo "study_window_looks: $dpi dpi: drill sentence lines start at $first and $second"
  [ "$first" -ge 0 ] && [ "$second" -ge 0 ] && [ $((first - second)) -le 1 ] && [ $((second - first)) -le 1 ] ||
    fail "the drill sentence's first line starts apart from its second"
  # The sentence's Chinese, two lines (their ink in rows 396..409 and 413..426): both are seen, and a
  # row without ink stands between them.
  if [ "$(count "$shot" 100 397 400 6 'intensity<0.75?1:0')" -gt 0 ] &&
    [ "$(count "$shot" 100 416 400 6 'intensity<0.75?1:0')" -gt 0 ]; then
    gap=0
    for r in $(seq 404 414); do
      [ "$(count "$shot" 100 "$r" 400 1 'intensity<0.75?1:0')" -eq 0 ] && gap=1
    done
    [ "$gap" -eq 1 ] || fail "the drill's two Chinese lines touch"
  else
    fail "the drill's sentence shows not two Chinese lines"
  fi
  # The four number boxes (21 x 18 at 562 and 639, rows 382 and 444, their left border a line of ink):
  # the two columns beside each box's border hold no ink of the captions "朗读", "次", "间隔", "秒".
  for box in "562 382" "639 382" "562 444" "639 444"; do
    read -r bx by <<<"$box"
    if ! [ "$(count "$shot" "$bx" "$by" 1 18 'intensity<0.6?1:0')" -ge 15 ]; then
      fail "no number box at $bx,$by"
      continue
    fi
    near=$(($(count "$shot" $((bx - 3)) "$by" 2 18 'intensity<0.5?1:0') + \
      $(count "$shot" $((bx + 22)) "$by" 2 18 'intensity<0.5?1:0')))
    [ "$near" -eq 0 ] || fail "a caption touches the number box at $bx,$by ($near pixels of ink beside it)"
  done

  # Full-text window: "设置" (45 x 14 at 716, 106), with the focus. Its bevel's lines are the rows of a
  # column without caption that differ from the face; the caption's ink (darker than every line) lies on
  # none of them.
  shot=$out/looks_${dpi}_fulltext_focus.png
  face=$(convert "$shot" -format "%[pixel:p{$((LEFT + 720)),$((TOP + 112))}]" info:)
  on_bevel=0
  for r in $(seq 0 13); do
    [ "$(convert "$shot" -format "%[pixel:p{$((LEFT + 720)),$((TOP + 106 + r))}]" info:)" = "$face" ] && continue
    on_bevel=$((on_bevel + $(count "$shot" 722 $((106 + r)) 33 1 'intensity<0.35?1:0')))
  done
  ink=$(count "$shot" 719 107 39 12 'intensity<0.35?1:0')
  echo "study_window_looks: $dpi dpi: 设置 caption $ink pixels of ink, $on_bevel on the bevel's lines"
  [ "$(count "$shot" 720 112 1 1 'intensity>0.7?1:0')" = 1 ] || fail "the 设置 button's face is not seen"
  [ "$ink" -gt 20 ] || fail "the 设置 button shows no caption"
  [ "$on_bevel" -eq 0 ] || fail "the 设置 button's caption lies on its bevel's lines"

  # Full-text window, at the end of its contrast page: the sentence numbers ("142." ... "150.") stand in
  # the column (x 34..74 of the window; the page's viewport from row 125 to 531), and the sentences start
  # right of it. Each number whole in view ends with its full stop: the run of inked columns at its right
  # end is a few rows high, not a digit's height.
  shot=$out/looks_${dpi}_fulltext_end.png
  stops=$(convert "$shot" -crop "41x407+$((LEFT + 34))+$((TOP + 125))" +repage -colorspace gray \
    -compress none pgm:- | tr -s ' \n' '\n\n' | awk '
      NR == 2 { w = $1 } NR == 3 { h = $1 } NR > 4 { p = NR - 5; ink[int(p / w), p % w] = ($1 < 128) }
      END {
        for (r = 0; r < h; r++) { row[r] = 0; for (c = 0; c < w; c++) if (ink[r, c]) row[r] = 1 }
        for (r = 0; r < h; r++) {
          if (!row[r] || (r > 0 && row[r - 1])) continue
          for (e = r; e + 1 < h && row[e + 1]; e++) {}
          if (r == 0 || e == h - 1) continue # cut by the viewport
          right = -1
          for (c = 0; c < w; c++) for (y = r; y <= e; y++) if (ink[y, c]) right = c
          left = right
          while (left > 0) { any = 0; for (y = r; y <= e; y++) if (ink[y, left - 1]) any = 1; if (!any) break; left-- }
          tall = 0
          for (y = r; y <= e; y++) { any = 0; for (c = left; c <= right; c++) if (ink[y, c]) any = 1; tall += any }
          printf "%d ", tall
        }
      }')
  echo "study_window_looks: $dpi dpi: the rows of ink at the right end of each number: $stops"
  [ "$(wc -w <<<"$stops")" -ge 3 ] || fail "the full-text page's end shows no sentence numbers"
  cut=$(for tall in $stops; do [ "$tall" -le 5 ] || echo "$tall"; done | wc -l)
  [ "$cut" -eq 0 ] || fail "$cut sentence numbers of three digits lack their full stop"

  # Translation window. The fourth sentence has no blank before its first word, which starts at the
  # page's margin (73): the ▶ button's outline (its letters' rows 285..303) ends at least 5 columns before
  # the sentence's ink.
  shot=$out/looks_${dpi}_translation_alone.png
  text=$(ink_column "$shot" 66 285 20 18)
  icon=$(ink_column "$shot" 36 285 $((text - 37)) 18 last 0.7)
  echo "study_window_looks: $dpi dpi: ▶ ends at $icon, the sentence starts at $text"
  [ "$icon" -ge 0 ] && [ "$text" -gt $((icon + 5)) ] || fail "a sentence without a leading blank touches its ▶"
  # The lesson band (its colour 151, 172, 215; rows 538..556) reaches the viewport's right edge (765).
  band=$(count "$shot" 755 546 8 1 'abs(r-0.592)<0.02&&abs(g-0.675)<0.02&&abs(b-0.843)<0.02?1:0')
  echo "study_window_looks: $dpi dpi: $band pixels of the lesson band by the viewport's right edge"
  [ "$band" -eq 8 ] || fail "the lesson band stops short of the viewport's right edge"
done
exit "$failed"
