#!/usr/bin/env bash
# Plays book 1 lesson 1 in the real program while its recording goes missing and comes back, and keeps
# what the sound device was given, for lost_recording_analyse.py.
#
# The lesson's British recording is a 440 Hz tone; the sentence window opens on sentence 1 (read once,
# no auto play) and reads it. Then, a few seconds apart: F12 (440 Hz), the recording is lost (removed,
# or emptied with LOSS=truncate), F12 twice (silent), a 660 Hz tone is copied beside the recording and
# renamed over it, F12 (660 Hz from the sentence's start), PageDown (sentence 2, 660 Hz).
#
# With WINDOW=fulltext the full-text window is used instead: it opens without reading, a click on a word
# of sentence 1 reads it (as F12 does), a click on sentence 2 stands for PageDown. The click sound of
# its words is made silent, so that it does not hide the start of the sentence's sound.
#
# usage: lost_recording.sh TAVRIMO_EXECUTABLE DATA_FOLDER OUTPUT_FOLDER ENGINE SPEED LOSS [WINDOW]
#   ENGINE 1 media player, 2 RealPlayer, 3 MCI; SPEED 1 normal, 2 slow (the program slows down the media
#   player engine only: the others answer with a message and no window opens); LOSS rm, truncate or
#   none (nothing is lost, nothing put back: every step but "lost" and "back" is heard at 440 Hz);
#   WINDOW sentence (the default) or fulltext.
# Writes OUTPUT_FOLDER/sound.f32 (float32 stereo at 48 kHz, what SDL's disk driver was given; it takes
# the sound a little slower than real time), events.txt (one line a step: its name, the wall time and the
# bytes of sound.f32 written just before it, which place the step in the sound), program.log (the
# program's output) and window.png (the study window as it opened).
# With E2E_MEDIA_LOG=1 the program runs under gdb, which prints the media log's entries into program.log
# ("open", "seek", "play", "reopen ... (missing)"); the breakpoints slow the program's thread down, so
# the sound's timing may differ from a run without it.
# Needs Xvfb, openbox, xdotool, iconv, ImageMagick, sox and lame (and gdb for the media log).
#
# example: lost_recording.sh build/bin/tavrimo data /tmp/lost 1 1 rm &&
#   tools/e2e/lost_recording_analyse.py /tmp/lost \
#     --expect open=440,f12_heard=440,f12_lost_1=0,f12_lost_2=0,f12_back=660,next_back=660
set -euo pipefail

readonly WIDTH=1280 HEIGHT=800
readonly LEFT=$(((WIDTH - 800) / 2)) TOP=$(((HEIGHT - 600) / 2))

if [ "${1:-}" = "--inner" ]; then
  shift
  program=$1 out=$2 loss=$3 window=$4 folder=$(dirname "$1")
  recording=$folder/sound/1/1.mp3
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
  if [ -n "${E2E_MEDIA_LOG:-}" ]; then
    # The media log's entries, printed as they are made, under gdb (the program built with debug information).
    gdb -q -batch -ex 'set pagination off' -ex 'set breakpoint pending on' \
      -ex 'dprintf media::detail::MediaCore::logCall,"media log: %s: %s\n",source._M_dataplus._M_p,text._M_dataplus._M_p' \
      -ex run --args "$program" >"$out/program.log" 2>&1 &
  else
    "$program" >"$out/program.log" 2>&1 &
  fi
  pid=$!
  stop() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    kill "$wm" 2>/dev/null || true
  }
  trap stop EXIT
  event() {
    local bytes=0
    [ -e "$out/sound.f32" ] && bytes=$(stat -c %s "$out/sound.f32")
    echo "$1 $(date +%s.%N) $bytes" >>"$out/events.txt"
  }
  alive() {
    kill -0 "$pid" 2>/dev/null || {
      echo "lost_recording: the program ended" >&2
      cat "$out/program.log" >&2
      exit 1
    }
  }
  # The main window is drawn (its middle no longer black).
  for _ in $(seq 1 60); do
    sleep 0.5
    alive
    import -window root "$out/start.png" 2>/dev/null || continue
    [ "$(convert "$out/start.png" -format "%[pixel:p{$((WIDTH / 2)),$((HEIGHT / 2))}]" info:)" != black ] && break
  done
  sleep 1
  event start
  # "句子" ("全文"): the study window takes the main window's place (its English box or page white
  # where the main window has its tinted ground); the sentence window reads sentence 1. A click before
  # the main window takes clicks is made again.
  opened=0
  for _ in $(seq 1 10); do
    event open
    if [ "$window" = fulltext ]; then
      xdotool mousemove $((LEFT + 116)) $((TOP + 289)) click 1
    else
      xdotool mousemove $((LEFT + 116)) $((TOP + 203)) click 1
    fi
    sleep 4
    import -window root "$out/window.png"
    if [ "$(convert "$out/window.png" -format "%[pixel:p{$((LEFT + 400)),$((TOP + 200))}]" info:)" = "srgb(255,255,255)" ]; then
      opened=1
      break
    fi
  done
  [ "$opened" = 1 ] || { echo "lost_recording: the $window window did not open" >&2; exit 1; }
  # Reads the sentence again; steps to the next sentence.
  again() {
    if [ "$window" = fulltext ]; then
      xdotool mousemove $((LEFT + 160)) $((TOP + 336)) click 1 # "morning" of "Good morning, Anna!"
    else
      xdotool key F12
    fi
  }
  next() {
    if [ "$window" = fulltext ]; then
      xdotool mousemove $((LEFT + 160)) $((TOP + 363)) click 1 # "morning" of "Good morning, Tom."
    else
      xdotool key Next
    fi
  }
  event f12_heard
  again
  sleep 4
  event lost
  case $loss in
  truncate) truncate -s 0 "$recording" ;;
  rm) rm "$recording" ;;
  esac
  sleep 1
  event f12_lost_1
  again
  sleep 3
  event f12_lost_2
  again
  sleep 3
  event back
  [ "$loss" = none ] || { cp "$folder/back.mp3" "$folder/sound/1/.back" && mv "$folder/sound/1/.back" "$recording"; }
  sleep 1
  event f12_back
  again
  sleep 4
  event next_back
  next
  sleep 8 # sentence 2 lasts 2.9 s, 5.8 s slowed down
  event end
  alive
  exit 0
fi

executable=$(realpath "$1")
data=$(realpath "$2")
out=$(realpath -m "$3")
engine=$4 speed=$5 loss=$6 window=${7:-sentence}
for tool in xvfb-run Xvfb openbox xdotool iconv sox lame import convert; do
  command -v "$tool" >/dev/null || { echo "lost_recording: $tool is missing" >&2; exit 2; }
done

mkdir -p "$out"
rm -f "$out/sound.f32" "$out/events.txt"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp -a "$data"/. "$folder"/
cp "$executable" "$folder"/tavrimo

# Tones of the recording's length in its format (11,025 Hz mono MP3 of 16 kbit/s), at half scale.
tone() {
  sox -n -r 11025 -c 1 -b 16 "$folder/tone.wav" synth 22.52 sine "$1" vol 0.5
  lame --quiet -b 16 -m m "$folder/tone.wav" "$2"
  rm "$folder/tone.wav"
}
tone 440 "$folder/sound/1/1.mp3"
tone 660 "$folder/back.mp3"

edit_ini() {
  local file=$1
  shift
  iconv -f GBK -t UTF-8 "$file" | sed "$@" | iconv -f UTF-8 -t GBK >"$file.new"
  mv "$file.new" "$file"
}
# The default user logs in at start on book 1 lesson 1, British voice, no usage tips; the sentence
# window reads each sentence once and stays on it.
printf 1 >"$folder/user/userauto.sim"
edit_ini "$folder/user/默认用户/set.ini" -e 's/^书本=.*/书本=1/' -e 's/^课文=.*/课文=1/' \
  -e 's/^\(要点[0-9]\)=.*/\1=0/' -e "s/^播放器=.*/播放器=$engine/" -e "s/^速度=.*/速度=$speed/" -e 's/^语音=.*/语音=1/' \
  -e '/^\[课文浏览\]/,/^\[/{s/^朗读次数=.*/朗读次数=1/;s/^自动播放=.*/自动播放=False/;s/^句子=.*/句子=1/}' \
  -e '/^\[全文模式\]/,/^\[/{s/^朗读次数=.*/朗读次数=1/;s/^自动播放=.*/自动播放=False/;s/^学习模式=.*/学习模式=1/}'
if [ "$window" = fulltext ]; then
  sox -n -r 11025 -c 1 -b 16 "$folder/soundeffect/readmoudown.wav" trim 0 0.07
fi

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$out/sound.f32
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
xvfb-run --auto-servernum --server-args="-screen 0 ${WIDTH}x${HEIGHT}x24" \
  bash "$(realpath "$0")" --inner "$folder/tavrimo" "$out" "$loss" "$window"
