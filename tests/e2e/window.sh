# The program opens its 987 x 630 window, draws the game into it, and ends with
# status 0 when the window is closed (without saving).
source "$E2E_LIB"

start_game
[ "$(window_size)" = 987x630 ] || fail "the window is $(window_size), not 987x630"
# Something is drawn: the map view and the side panel are not one flat colour.
shot_drawn game.png 0 0 630 630
shot_drawn game.png 630 0 357 630

close_window
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "closing the window ended the program with status $EXIT_STATUS"
[ ! -e SAVEDGAME.sav ] || fail "closing the window saved the game"
grep -q "\[INFO\] Using the sdl backend" tarnwick.log || fail "no back-end record in the log"
