# The view of a new game, pixel for pixel as the game's layout, colours and font give
# it: the player's '@' in the middle of the map view and the side panel; Escape opens
# the main menu and closes it again, and a click on the panel's menu button opens it.
source "$E2E_LIB"

start_game
# Over the map view's lower left, where nothing is highlighted by the pointer.
move_pointer 100 470

# A new game's view is centred on the player, so the '@' lies on tile (15, 15) of
# the 30 x 30 view, dimmed like everything by the fade of a full withdrawal (15).
player_picture player.png 15
# shellcheck disable=SC2046
wait_picture $(tile_px 15 15) player.png "the player's tile"

# The panel: columns 30 to 46, its background (41, 39, 41); the mind's name, its
# full bar of 15 tiles, Will 2, no inventory, and the two buttons at the bottom.
# panel FILE [X Y WIDTH HEIGHT]: with the highlight of what lies under the pointer.
panel() {
  picture_start $((17 * TILE_PX)) 630 41,39,41
  if [ $# -gt 1 ]; then picture_fill "$2" "$3" "$4" "$5" 208,70,72; fi
  picture_text "$TILE_PX" 0 "$WHITE" Withdrawal
  picture_fill "$TILE_PX" "$TILE_PX" $((15 * TILE_PX)) "$TILE_PX" 109,167,44
  picture_text "$TILE_PX" $((3 * TILE_PX)) "$WHITE" "Will: 2"
  picture_text "$TILE_PX" $((26 * TILE_PX)) "$WHITE" "[?] Help"
  picture_text "$TILE_PX" $((28 * TILE_PX)) "$WHITE" "[Esc] Main Menu"
  picture_save "$1" "$(withdrawal_fade 15)"
}
panel panel.png
wait_picture "$((30 * TILE_PX))" 0 panel.png "the side panel"

# Escape reaches the game window, which opens the menu over the game.
menu_picture menu.png
keys Escape
wait_picture 0 0 menu.png "the main menu after Escape"
keys Escape
wait_picture "$((30 * TILE_PX))" 0 panel.png "the side panel once the menu is closed"

# The pointer over "[Esc] Main Menu" (8 tiles from column 31 on row 28) marks the
# button; a click on it opens the menu.
move_pointer $((31 * TILE_PX + 50)) $((28 * TILE_PX + 10))
panel panel-button.png "$TILE_PX" $((28 * TILE_PX)) $((8 * TILE_PX)) "$TILE_PX"
wait_picture "$((30 * TILE_PX))" 0 panel-button.png "the panel with its menu button under the pointer"
xdotool click 1
wait_picture 0 0 menu.png "the main menu after a click on the panel's button"

close_window
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
