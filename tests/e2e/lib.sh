# Helpers for the real-window tests; each test script sources this file and runs in
# its own empty working folder with DISPLAY and TARNWICK set by tests/e2e/run.
set -euo pipefail

GAME_PID=
WIN=

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# start_game [ARGS...]: starts the program here and waits for its window.
start_game() {
  "$TARNWICK" "$@" >game.out 2>game.err &
  GAME_PID=$!
  WIN=
  for _ in $(seq 300); do
    WIN=$(xdotool search --pid "$GAME_PID" --name '^Tarnwick$' 2>/dev/null | head -n 1 || true)
    [ -n "$WIN" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended before its window opened: $(cat game.err)"
    sleep 0.1
  done
  [ -n "$WIN" ] || fail "no window appeared"
  # Let the first frames reach the screen, then give the window the keyboard.
  wait_for_log "Using the sdl backend"
  sleep 0.5
  xdotool windowactivate --sync "$WIN" >/dev/null 2>&1 || xdotool windowfocus --sync "$WIN"
  sleep 0.2
}

# wait_for_log TEXT [SECONDS]: until tarnwick.log holds the text.
wait_for_log() {
  local text=$1 limit=${2:-20}
  for _ in $(seq $((limit * 10))); do
    grep -qF -- "$text" tarnwick.log 2>/dev/null && return 0
    sleep 0.1
  done
  fail "tarnwick.log never showed: $text"
}

# wait_exit [SECONDS]: waits for the program to end; its status goes to EXIT_STATUS.
# Not for $(...): only this shell, the program's parent, can collect the status.
EXIT_STATUS=
wait_exit() {
  local limit=${1:-20}
  for _ in $(seq $((limit * 10))); do
    local state
    state=$(ps -o stat= -p "$GAME_PID" 2>/dev/null | cut -c1 || true)
    if [ -z "$state" ] || [ "$state" = Z ]; then
      EXIT_STATUS=0
      wait "$GAME_PID" || EXIT_STATUS=$?
      return 0
    fi
    sleep 0.1
  done
  kill "$GAME_PID" 2>/dev/null || true
  fail "the program did not end"
}

# keys KEY...: typed into the focused window, as a player would.
keys() {
  for k in "$@"; do
    xdotool key --clearmodifiers "$k"
    sleep 0.25
  done
}

# window_size: "WIDTHxHEIGHT" of the game window.
window_size() {
  xdotool getwindowgeometry "$WIN" | awk '/Geometry:/ { print $2 }'
}

# shot FILE: the window's contents as a PNG.
shot() {
  sleep 0.3
  xwd -silent -id "$WIN" | convert xwd:- "$1"
}

# shot_drawn FILE X Y W H [SECONDS]: takes shots until the region holds more than one
# colour (a slow software renderer may need a while for a frame), then keeps that shot.
shot_drawn() {
  local file=$1 limit=${6:-30}
  for _ in $(seq $((limit * 2))); do
    shot "$file"
    [ "$(region_colours "$file" "$2" "$3" "$4" "$5")" -gt 1 ] && return 0
    sleep 0.2
  done
  fail "nothing was drawn at $2,$3 ($4 x $5) within $limit s"
}

# wait_size WIDTHxHEIGHT [SECONDS]: until the window has that size.
wait_size() {
  local limit=${2:-20}
  for _ in $(seq $((limit * 10))); do
    [ "$(window_size)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the window is $(window_size), not $1"
}

# pixel FILE X Y: "r,g,b" of one pixel of a shot.
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# region_colours FILE X Y W H: how many different colours a region holds.
region_colours() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -format '%k' info:
}

# close_window: the window manager's close (Alt+F4 in openbox), not a kill.
close_window() {
  xdotool windowactivate --sync "$WIN" >/dev/null 2>&1 || true
  xdotool key alt+F4
}
