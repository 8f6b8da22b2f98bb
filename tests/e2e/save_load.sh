# Save and Quit from the main menu writes the game to SAVEDGAME.sav and ends the
# program; a second run in the same folder brings that game back with Load game,
# removes the file, and shows the saved game exactly as it was. A further load finds
# no file and says so.
source "$E2E_LIB"

# Over the map view's lower left, where nothing is highlighted by the pointer.
park_pointer() { move_pointer 100 470; }

start_game
park_pointer
player_picture start.png 15
# shellcheck disable=SC2046
wait_picture $(tile_px 15 15) start.png "the player in the middle of a new game's view"

# One step onto open ground beside the player, so the saved player stands where no
# new game puts it: a neighbour that shows plain floor ('.' on black) holds no tree,
# item or glow. (Should all eight be blocked, the player stays.)
picture_start "$TILE_PX" "$TILE_PX" "$BLACK"
picture_cell 0 0 . 117,113,97 "$BLACK"
picture_save floor.png "$(withdrawal_fade 15)"
shot shot.png
step=
for s in "l 1 0" "h -1 0" "k 0 -1" "j 0 1" "y -1 -1" "u 1 -1" "b -1 1" "n 1 1"; do
  read -r key dx dy <<<"$s"
  # shellcheck disable=SC2046
  if shows_picture $(tile_px $((15 + dx)) $((15 + dy))) floor.png; then step=$key; break; fi
done
if [ -n "$step" ]; then
  keys "$step"
  # The step ends a turn: the withdrawal runs down to 14 and the view dims with it.
  player_picture moved.png 14
  # shellcheck disable=SC2046
  wait_picture $(tile_px $((15 + dx)) $((15 + dy))) moved.png "the player after the step"
else
  echo "no open ground beside the player; saving without a step"
  dx=0 dy=0
  cp start.png moved.png
fi
shot saved-view.png

# Save and Quit by the pointer: its entry, the sixth, lies on row 16 of the menu.
keys Escape
menu_picture menu.png
wait_picture 0 0 menu.png "the main menu"
move_pointer $((21 * TILE_PX + 10)) $((16 * TILE_PX + 10))
menu_picture menu-save.png 16
wait_picture 0 0 menu-save.png "the main menu with Save and Quit under the pointer"
xdotool click 1
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "Save and Quit ended the program with status $EXIT_STATUS"
[ -s SAVEDGAME.sav ] || fail "Save and Quit wrote no SAVEDGAME.sav"
[ ! -e SAVEDGAME.sav.tmp ] || fail "the save left its temporary file behind"
! grep -q "Error saving the game" tarnwick.log || fail "the save logged an error"

# The second run starts a new game of its own: the player in the middle again, on a
# map of another seed.
start_game
park_pointer
# shellcheck disable=SC2046
wait_picture $(tile_px 15 15) start.png "the player in the middle of the second run's new game"
[ "$(region_differs shot.png 0 0 saved-view.png)" != 0 ] || fail "the new game already looks like the saved one"
[ -e SAVEDGAME.sav ] || fail "starting the program removed the save file"

# Load game by its key, from the menu.
keys Escape
wait_picture 0 0 menu.png "the second run's main menu"
keys l
# The saved game comes back whole and on its game window: every pixel of the window
# as it was just before the save, the player on its tile of then.
wait_picture 0 0 saved-view.png "the loaded game's view"
# shellcheck disable=SC2046
shows_picture $(tile_px $((15 + dx)) $((15 + dy))) moved.png || fail "the loaded player is not where it was saved"
[ ! -e SAVEDGAME.sav ] || fail "the loaded save file is still there"
! grep -q "Error loading the game" tarnwick.log || fail "the load logged an error"

# The file went with the load, so loading again fails, and a message says so over the
# menu: its box spans columns 3 to 42 of rows 0 to 9, the text centred on row 3.
keys Escape
wait_picture 0 0 menu.png "the main menu of the loaded game"
keys l
picture_start $((40 * TILE_PX)) $((10 * TILE_PX)) 48,52,109
picture_fill "$TILE_PX" "$TILE_PX" $((38 * TILE_PX)) $((8 * TILE_PX)) "$BLACK"
picture_text_centered $((2 * TILE_PX)) $((3 * TILE_PX)) $((36 * TILE_PX)) "$WHITE" "Error: could not load the game."
picture_save message.png
wait_picture $((3 * TILE_PX)) 0 message.png "the message of the failed load"
wait_for_log "Error loading the game:"

close_window
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
[ ! -e SAVEDGAME.sav ] || fail "closing the window saved the game"
