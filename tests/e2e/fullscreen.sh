# Alt+Enter switches to the desktop's full screen, where the grid keeps whole-pixel
# tiles and is centred between bars of the back end's clear colour, and back to the
# window.
source "$E2E_LIB"

start_game
keys alt+Return
wait_for_log "$FULLSCREEN_ON_RECORD"
wait_resized 1280 1024
wait_size 1280x1024
shot full.png
# 1280 x 1024 gives 27-pixel tiles: a 1269 x 810 grid with 107 black rows above and
# below it and 5 and 6 columns beside it.
for region in "0 0 1280 107" "0 917 1280 107" "0 107 5 810" "1274 107 6 810"; do
  # shellcheck disable=SC2086
  [ "$(region_colours full.png $region)" = 1 ] || fail "the bar at $region is not plain"
done
[ "$(pixel full.png 0 0)" = "$BAR_RGB" ] || fail "the bars are $(pixel full.png 0 0), not $BAR_RGB"

keys alt+Return
wait_for_log "$FULLSCREEN_OFF_RECORD"
wait_resized 987 630
wait_size 987x630

close_window
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
