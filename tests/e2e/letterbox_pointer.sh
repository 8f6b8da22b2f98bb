# In full screen the grid is scaled and letterboxed, and the pointer is mapped through
# the letterbox: the menu entry under the pointer is the one drawn there, and a click
# on it acts.
source "$E2E_LIB"

start_game
keys alt+Return
wait_resized 1280 1024
wait_size 1280x1024
keys Escape

# 1280 x 1024 gives 27-pixel tiles, the grid starting 5.5 pixels from the left and
# 107 from the top. Row 12 of the menu, "[H]elp", covers y 431 to 457 there; mapped as
# if the grid filled the screen (34-pixel rows) the pointer would be on row 13, which
# holds no entry. The highlight fills the entry's 20 columns from x 329.5 on; the
# label, centred, starts 231 pixels further in.
move_pointer 600 440
wait_plain 340 436 200 16 208,70,72 "the highlight of the entry under the pointer"

# Row 14, "[F]ullscreen" (its label starts 193 pixels in): a click leaves full screen.
move_pointer 600 500
wait_plain 340 490 160 16 208,70,72 "the highlight of the full-screen entry"
[ "$(pixel shot.png 340 444)" = 0,0,0 ] || fail "the entry the pointer left is still marked"
xdotool click 1
wait_for_log "$FULLSCREEN_OFF_RECORD"
wait_size 987x630

close_window
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
