# Helpers for the real-window tests; each test script sources this file and runs in
# its own empty working folder with DISPLAY and TARNWICK set by tests/e2e/run.
set -euo pipefail

GAME_PID=
WIN=

# The window back end under test (tests/e2e/run sets it): what differs between them
# is the option that picks it, its log records and the colour around the grid.
E2E_BACKEND=${E2E_BACKEND:-sdl}
case "$E2E_BACKEND" in
  sdl)
    BACKEND_ARGS=()
    BACKEND_RECORD="Using the sdl backend"
    FULLSCREEN_ON_RECORD="Switching to (desktop-type) fullscreen"
    FULLSCREEN_OFF_RECORD="Switching fullscreen off"
    BAR_RGB=0,0,0
    ;;
  opengl)
    BACKEND_ARGS=(--opengl)
    BACKEND_RECORD="Using the native OpenGL backend"
    FULLSCREEN_ON_RECORD="Switching to fullscreen."
    FULLSCREEN_OFF_RECORD="Switched from fullscreen."
    BAR_RGB=26,0,26  # its clear colour (0.1, 0, 0.1)
    ;;
  *)
    echo "unknown back end $E2E_BACKEND" >&2
    exit 1
    ;;
esac

# wait_resized WIDTH HEIGHT: until the log holds the back end's record of that size.
wait_resized() {
  case "$E2E_BACKEND" in
    sdl) wait_for_log "Window resized to: $1x$2" ;;
    opengl) wait_for_log "Window resized to: $1 x $2" ;;
  esac
}

# The platform of the program under test (tests/e2e/run sets it): windows runs it under wine.
E2E_PLATFORM=${E2E_PLATFORM:-linux}

# told_size WIDTH HEIGHT: the size the back end reports for a window made that size.
# Windows holds a window to a minimum width; GLFW reports the client area Windows keeps
# (about 108 pixels wide under wine), SDL the window as it is.
WINDOWS_MIN_WIDTH=108
told_size() {
  if [ "$E2E_PLATFORM" = windows ] && [ "$E2E_BACKEND" = opengl ] && [ "$1" -lt "$WINDOWS_MIN_WIDTH" ]; then
    echo "$WINDOWS_MIN_WIDTH $2"
  else
    echo "$1 $2"
  fi
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# game_running: whether the program started last is still running (a program that
# has ended but is not collected yet does not count).
game_running() {
  local state
  [ -n "$GAME_PID" ] || return 1
  state=$(ps -o stat= -p "$GAME_PID" 2>/dev/null | cut -c1 || true)
  [ -n "$state" ] && [ "$state" != Z ]
}

# end_game: ends the program started last, if it still runs, and collects it. Run
# whenever a script stops, passed, failed or interrupted, so that a failed check
# never leaves a window on the shared display for the scripts after it.
end_game() {
  # Only the script's own shell started the program; a $(...) inside it did not.
  [ "$BASHPID" = "$$" ] || return 0
  [ -n "$GAME_PID" ] || return 0
  if game_running; then
    kill "$GAME_PID" 2>/dev/null || true
    for _ in $(seq 30); do
      game_running || break
      sleep 0.1
    done
    if game_running; then kill -KILL "$GAME_PID" 2>/dev/null || true; fi
  fi
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=
}
trap end_game EXIT
# A signal (the runner's time limit, Ctrl+C) ends the script through its exit trap.
trap 'exit 143' TERM
trap 'exit 130' INT

# start_game [ARGS...]: starts the program here on the back end under test and waits
# for its window.
start_game() {
  "$TARNWICK" "${BACKEND_ARGS[@]}" "$@" >game.out 2>game.err &
  GAME_PID=$!
  WIN=
  for _ in $(seq 300); do
    WIN=$(xdotool search --all --pid "$GAME_PID" --name '^Tarnwick$' 2>/dev/null | head -n 1 || true)
    [ -n "$WIN" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended before its window opened: $(cat game.err)"
    sleep 0.1
  done
  [ -n "$WIN" ] || fail "no window appeared"
  # Let the first frames reach the screen, then give the window the keyboard. Under
  # wine the first X window is replaced once the GL pixel format is set: look it up again.
  wait_for_log "$BACKEND_RECORD"
  sleep 0.5
  WIN=$(xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^Tarnwick$' 2>/dev/null | head -n 1 || true)
  [ -n "$WIN" ] || fail "the window went away after the first frame"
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
    if ! game_running; then
      EXIT_STATUS=0
      wait "$GAME_PID" || EXIT_STATUS=$?
      # Collected: its number may now go to another process, which end_game must not touch.
      GAME_PID=
      return 0
    fi
    sleep 0.1
  done
  fail "the program did not end"  # end_game stops it
}

# run_to_stop [NAME=VALUE...]: runs the program here on the back end under test, with
# those variables, until it ends of its own accord, as it does when it cannot start. Its
# status goes to EXIT_STATUS, the last line of its standard error (where a stop's message
# comes last) to STOP_MESSAGE.
STOP_MESSAGE=
run_to_stop() {
  env "$@" "$TARNWICK" "${BACKEND_ARGS[@]}" >game.out 2>game.err &
  GAME_PID=$!
  # A slow start under wine takes a while before it stops.
  wait_exit 60
  STOP_MESSAGE=$(tail -n 1 game.err | tr -d '\r')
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

# --- Expected pictures, built from the font image the program embeds and the
# colours and positions the game's code draws with. A picture is a list of
# ImageMagick steps in PICTURE, started by picture_start and written by
# picture_save; coordinates are pixels of the picture.
E2E_FONT=$(cd "$(dirname "$E2E_LIB")/../.." && pwd)/assets/font.png
TILE_PX=21
ADVANCE_PX=10
PICTURE=()
PICTURE_SIZE=

# picture_start WIDTH HEIGHT "R,G,B": a picture filled with one colour.
picture_start() {
  PICTURE_SIZE="$1x$2"
  PICTURE=(-size "$PICTURE_SIZE" "xc:rgb($3)")
}

# picture_fill X Y WIDTH HEIGHT "R,G,B": a plain rectangle.
picture_fill() {
  PICTURE+=(\( -size "$3x$4" "xc:rgb($5)" \) -geometry "+$1+$2" -compose Over -composite)
}

# picture_text X Y "R,G,B" TEXT: one line of printable text as the game draws it, a
# glyph square of the font per character, the pen moving on by the glyph's advance.
picture_text() {
  local x=$1 y=$2 color=$3 text=$4 i code
  for ((i = 0; i < ${#text}; i++)); do
    code=$(printf '%d' "'${text:i:1}")
    PICTURE+=(\( -size "${TILE_PX}x$TILE_PX" "xc:rgb($color)"
      \( "$E2E_FONT" -crop "${TILE_PX}x$TILE_PX+$(((code - 32) * TILE_PX))+0" +repage -alpha extract \)
      -alpha off -compose CopyOpacity -composite \)
      -geometry "+$((x + i * ADVANCE_PX))+$y" -compose Over -composite)
  done
}

# picture_text_centered X Y BOX_WIDTH "R,G,B" TEXT: centred in a box of that many pixels.
picture_text_centered() {
  picture_text $(($1 + ($3 - ${#5} * ADVANCE_PX) / 2)) "$2" "$4" "$5"
}

# picture_cell X Y CHAR "R,G,B" "R,G,B": a map cell with its glyph in the middle.
picture_cell() {
  picture_fill "$1" "$2" "$TILE_PX" "$TILE_PX" "$5"
  picture_text $(($1 + (TILE_PX - ADVANCE_PX) / 2)) "$2" "$4" "$3"
}

# picture_save FILE [FADE_ALPHA]: writes the picture, darkened by a black fade of
# that alpha (0 to 255) drawn over all of it; cut to the picture's size.
picture_save() {
  local keep
  keep=$(awk -v a="${2:-0}" 'BEGIN { printf "%.6f", (255 - a) / 255 }')
  convert "${PICTURE[@]}" -crop "$PICTURE_SIZE+0+0" +repage -alpha off \
    -channel RGB -evaluate multiply "$keep" +channel "$1"
}

# withdrawal_fade VALUE: the alpha of the black fade over the game view of a player in
# withdrawal at VALUE of 15; the view dims as the value runs down.
withdrawal_fade() {
  awk -v v="$1" 'BEGIN { printf "%d", 255 - int(255 * (0.45 + 0.5 * v / 15)) }'
}

# region_differs FILE X Y EXPECTED: how many pixels of the shot's region at (X, Y)
# (the expected picture's size) differ from the picture by more than rounding.
region_differs() {
  local size
  size=$(identify -format '%wx%h' "$4")
  convert "$1" -crop "$size+$2+$3" +repage -alpha off region.png
  compare -metric AE -fuzz 2% region.png "$4" null: 2>&1 || true
}

# wait_picture X Y EXPECTED WHAT [SECONDS]: takes shots until the window shows the
# picture at (X, Y); the last shot stays as shot.png.
wait_picture() {
  local limit=${5:-20} deadline differs
  deadline=$(($(date +%s) + limit))
  while :; do
    shot shot.png
    differs=$(region_differs shot.png "$1" "$2" "$3")
    [ "$differs" = 0 ] && return 0
    [ "$(date +%s)" -ge "$deadline" ] && break
  done
  fail "$4: $differs pixels at $1,$2 differ from $3 after $limit s"
}

# shows_picture X Y EXPECTED: whether the last shot (shot.png) shows it, no waiting.
shows_picture() {
  [ "$(region_differs shot.png "$1" "$2" "$3")" = 0 ]
}

# move_pointer X Y: the pointer to a pixel of the window's inside.
move_pointer() {
  xdotool mousemove --window "$WIN" "$1" "$2"
}

# --- The game's own screens, as its layout code places them on the 47 x 30 grid of
# 21-pixel tiles (the window's native size, so no letterbox).
WHITE=255,255,255
BLACK=0,0,0
MENU_FLOW_X=$((12 * TILE_PX))   # the menu's text flow: columns 12 to 31
MENU_FLOW_W=$((20 * TILE_PX))

# menu_picture FILE [HIGHLIGHT_ROW]: the top 21 rows of a running game's main menu (the
# frame, title, credit and entries; the epigraph below is left out), with the entry on
# HIGHLIGHT_ROW marked as the one under the pointer. Nothing dims the menu.
menu_picture() {
  local entries=("[R]esume" "[N]ew Game" "[L]oad game" "[H]elp" "[F]ullscreen" "[S]ave and Quit") k
  picture_start 987 $((21 * TILE_PX)) 48,52,109
  picture_fill "$TILE_PX" "$TILE_PX" $((45 * TILE_PX)) $((20 * TILE_PX)) "$BLACK"
  if [ -n "${2:-}" ]; then picture_fill "$MENU_FLOW_X" $(($2 * TILE_PX)) "$MENU_FLOW_W" "$TILE_PX" 208,70,72; fi
  picture_text_centered "$MENU_FLOW_X" $((2 * TILE_PX)) "$MENU_FLOW_W" "$WHITE" "Tarnwick"
  picture_text_centered "$MENU_FLOW_X" $((3 * TILE_PX)) "$MENU_FLOW_W" "$WHITE" "made by the Tarnwick developers"
  for k in "${!entries[@]}"; do
    picture_text_centered "$MENU_FLOW_X" $(((6 + 2 * k) * TILE_PX)) "$MENU_FLOW_W" "$WHITE" "${entries[$k]}"
  done
  picture_save "$1"
}

# player_picture FILE WITHDRAWAL: the player's tile, a white '@' on black, under the
# fade of a player in withdrawal at that value.
player_picture() {
  picture_start "$TILE_PX" "$TILE_PX" "$BLACK"
  picture_cell 0 0 @ "$WHITE" "$BLACK"
  picture_save "$1" "$(withdrawal_fade "$2")"
}

# tile_px COLUMN ROW: the pixel position "X Y" of a tile's top left corner.
tile_px() {
  echo "$(($1 * TILE_PX)) $(($2 * TILE_PX))"
}

# wait_plain X Y WIDTH HEIGHT "R,G,B" WHAT [SECONDS]: takes shots until the region is
# all of that one colour (for what is scaled away from the native tile size, where
# only plain rectangles keep exact pixels).
wait_plain() {
  local limit=${7:-20} deadline
  deadline=$(($(date +%s) + limit))
  while :; do
    shot shot.png
    if [ "$(region_colours shot.png "$1" "$2" "$3" "$4")" = 1 ] && [ "$(pixel shot.png "$1" "$2")" = "$5" ]; then
      return 0
    fi
    [ "$(date +%s)" -ge "$deadline" ] && break
  done
  fail "$6: the region $3 x $4 at $1,$2 is not plain $5 after $limit s (it shows $(pixel shot.png "$1" "$2"))"
}
