# What the screenshot tests of the real program share; sourced by them, with SMOKE_NAME set to the name
# their messages start with.

# Exits 77 (skipped) when one of the tools is missing.
smoke_require() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "$SMOKE_NAME: $tool is missing (scripts/install-deps installs it); skipped"
      exit 77
    fi
  done
}

# Makes $folder: a temporary copy of the sample folder DATA with the program EXECUTABLE in it (the program
# folder is the folder of the executable), removed when the script ends.
smoke_program_folder() {
  folder=$(mktemp -d)
  trap 'rm -rf "$folder"' EXIT
  cp -a "$1"/. "$folder"/
  cp "$2" "$folder"/tavrimo
}

# Edits a GBK INI file (set.ini) with sed's arguments.
smoke_edit_ini() {
  local file=$1
  shift
  iconv -f GBK -t UTF-8 "$file" | sed "$@" | iconv -f UTF-8 -t GBK >"$file.new"
  mv "$file.new" "$file"
}

# Starts PROGRAM with its output in LOG ($pid); it is stopped when the script ends.
smoke_launch() {
  smoke_log=$2
  "$1" >"$smoke_log" 2>&1 &
  pid=$!
  trap smoke_stop EXIT
}

smoke_stop() {
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 1 30); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# Fails when the program has ended.
smoke_alive() {
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$SMOKE_NAME: the program ended" >&2
    cat "$smoke_log" >&2
    exit 1
  fi
}

# Waits up to 30 seconds until the pixel at X, Y of a screenshot SHOT of the screen is no longer the black
# of the empty screen.
smoke_wait_drawn() {
  local shot=$1 x=$2 y=$3
  for _ in $(seq 1 60); do
    sleep 0.5
    smoke_alive
    import -window root "$shot" 2>/dev/null || continue
    [ "$(convert "$shot" -format "%[pixel:p{$x,$y}]" info:)" != "black" ] && return 0
  done
  echo "$SMOKE_NAME: nothing was drawn at $x,$y within 30 seconds" >&2
  cat "$smoke_log" >&2
  exit 1
}

# Starts openbox, a small window manager, on the display and waits up to 10 seconds until it runs: windows
# are then framed, placed and focused as on a desktop.
smoke_window_manager() {
  local ready
  ready=$(mktemp -u)
  openbox --startup "touch $ready" >/dev/null 2>&1 &
  for _ in $(seq 1 100); do
    [ -e "$ready" ] && rm -f "$ready" && return 0
    sleep 0.1
  done
  echo "$SMOKE_NAME: the window manager did not start" >&2
  exit 1
}

# The number of pixels of an area of a screenshot (SHOT X Y W H, screen pixels) for which an ImageMagick
# fx expression holds. An area that is empty or not wholly on the shot has no count: a message, nothing on
# the output and status 1, so that no test of a count takes it for one of nothing.
smoke_count() {
  local shot_w shot_h n
  if [ "$4" -gt 0 ] && [ "$5" -gt 0 ] && [ "$2" -ge 0 ] && [ "$3" -ge 0 ]; then
    read -r shot_w shot_h n <<<"$(convert "$1" -set option:shot '%w %h' -crop "$4x$5+$2+$3" +repage -fx "$6" \
      -format '%[shot] %[fx:round(mean*w*h)]' info:)"
    if [ $(($2 + $4)) -le "$shot_w" ] && [ $(($3 + $5)) -le "$shot_h" ]; then
      echo "$n"
      return 0
    fi
  fi
  echo "$SMOKE_NAME: the area ${4}x$5+$2+$3 is not on the screenshot $1" >&2
  return 1
}

# Clicks at X Y in a window's pixels (the window stands at LEFT, TOP on the screen), waits WAIT seconds and
# keeps a screenshot of the screen as SHOT_PREFIX_NAME.png: smoke_click_and_shoot X Y WAIT NAME.
smoke_click_and_shoot() {
  xdotool mousemove $((LEFT + $1)) $((TOP + $2)) click 1
  sleep "$3"
  import -window root "${SHOT_PREFIX}_$4.png"
}
