# Any window size: a larger window scales the grid by whole pixels between bars of
# the back end's clear colour; windows too small for a single tile (and the pointer moving over them) are
# survived, and back at the native size the game looks and answers as before.
source "$E2E_LIB"

start_game

# 1100 x 700: 23-pixel tiles give a 1081 x 690 grid; 19 spare columns split 9 left,
# 10 right, and 10 spare rows 5 above, 5 below.
xdotool windowsize "$WIN" 1100 700
wait_resized 1100 700
wait_size 1100x700
wait_plain 0 0 1100 5 "$BAR_RGB" "the bar above"
wait_plain 0 695 1100 5 "$BAR_RGB" "the bar below"
wait_plain 0 0 9 700 "$BAR_RGB" "the bar on the left"
wait_plain 1090 0 10 700 "$BAR_RGB" "the bar on the right"
shot_drawn scaled.png 9 5 1081 690

# No room for a tile of one pixel, then a sliver: nothing to draw into or point at.
for size in "1 1" "40 600" "987 29"; do
  # shellcheck disable=SC2086
  xdotool windowsize "$WIN" $size
  # shellcheck disable=SC2046,SC2086
  wait_resized $(told_size $size)
  move_pointer 0 0 || true
  sleep 0.3
  kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended at a window of $size: $(tail -n 5 game.err)"
done

xdotool windowsize "$WIN" 987 630
wait_resized 987 630
wait_size 987x630
move_pointer 100 470
player_picture player.png 15
# shellcheck disable=SC2046
wait_picture $(tile_px 15 15) player.png "the player's tile back at the native size"
menu_picture menu.png
keys Escape
wait_picture 0 0 menu.png "the main menu after Escape, back at the native size"

close_window
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
