# The program opens its 987 x 630 window, draws the game into it, and ends with
# status 0 when the window is closed (without saving).
source "$E2E_LIB"

start_game
[ "$(window_size)" = 987x630 ] || fail "the window is $(window_size), not 987x630"
shot game.png

close_window
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "closing the window ended the program with status $EXIT_STATUS"
[ ! -e SAVEDGAME.sav ] || fail "closing the window saved the game"
grep -qF "[INFO] $BACKEND_RECORD" tarnwick.log || fail "no back-end record in the log"
