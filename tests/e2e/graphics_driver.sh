# A machine whose graphics driver cannot draw the game: Mesa told to offer OpenGL 2.1
# with GLSL 1.20. The program stops at once with status 1 and says, after the back
# end's own words for a context it could not make, what the driver offers and what the
# game needs. On Windows the program tests then play Windows' own OpenGL without a
# driver with a stand-in opengl32.dll, and check the message boxes of a program started
# as from Explorer, of such a stop and of an internal error; they need this display for
# the windows they make.
source "$E2E_LIB"

case "$E2E_BACKEND" in
  sdl) failure="SDL GL context creation failed.: " ;;
  opengl) failure="tarnwick ERROR: Could not create the display.: " ;;
esac
MESA_GL_VERSION_OVERRIDE=2.1 MESA_GLSL_VERSION_OVERRIDE=120 "$TARNWICK" "${BACKEND_ARGS[@]}" >game.out 2>game.err &
GAME_PID=$!
wait_exit 60
[ "$EXIT_STATUS" = 1 ] || fail "an OpenGL 2.1 driver ended the program with status $EXIT_STATUS: $(cat game.err)"
message=$(tail -n 1 game.err | tr -d '\r')
case "$message" in
  "$failure"*"The graphics driver offers OpenGL 2.1 Mesa "*" with GLSL 1.20 (renderer \"llvmpipe"*"Tarnwick needs OpenGL 3.3, or 3.2 with --opengl, from a graphics driver"*) ;;
  *) fail "the stop does not say what the driver offers and what the game needs: $message" ;;
esac
# A player asked for the log has the reason to send: it is the log's last record.
[ "$(tail -n 1 tarnwick.log | tr -d '\r' | cut -d ' ' -f 2-)" = "[ERROR] $message" ] ||
  fail "the log does not end with the stop's reason: $(tail -n 3 tarnwick.log)"

if [ "$E2E_PLATFORM" = windows ]; then
  # With them the message box of an internal error, which needs a display too.
  "$E2E_WINE" "$E2E_BUILD/tarnwick_tests.exe" \
    --gtest_filter="*WithoutAGraphicsDriver*/$E2E_BACKEND:InternalErrorStop.*" \
    >driver.out 2>&1 || fail "the stand-in driver tests failed: $(cat driver.out)"
  grep -q '^\[  PASSED  \] 3 tests' driver.out || fail "the stand-in driver tests did not all run: $(cat driver.out)"
fi
