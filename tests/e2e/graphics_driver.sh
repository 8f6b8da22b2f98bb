# What the graphics driver offers decides whether the game starts. Mesa told to offer
# OpenGL 2.1 with GLSL 1.20 is too little for either back end: the program stops at once
# with status 1 and says, after the back end's own words for a context it could not
# make, what the driver offers and what the game needs. Told to offer 3.2 with GLSL 1.50,
# it is enough for the native back end and not for the SDL2 back end. On Linux a stand-in
# GLX without a double-buffered format plays a driver whose formats GLFW cannot take. On
# Windows the program tests then play Windows' own OpenGL without a driver with a
# stand-in opengl32.dll, and check the message boxes of a program started as from
# Explorer, of such a stop and of an internal error; they need this display for the
# windows they make.
source "$E2E_LIB"

case "$E2E_BACKEND" in
  sdl) failure="SDL GL context creation failed.: " ;;
  opengl) failure="tarnwick ERROR: Could not create the display.: " ;;
esac
remedy="Tarnwick needs OpenGL 3.3, or 3.2 with --opengl, from a graphics driver: install or update the driver \
of the graphics card (in a virtual machine, turn on its 3D acceleration)."
run_to_stop MESA_GL_VERSION_OVERRIDE=2.1 MESA_GLSL_VERSION_OVERRIDE=120
[ "$EXIT_STATUS" = 1 ] || fail "an OpenGL 2.1 driver ended the program with status $EXIT_STATUS: $(cat game.err)"
case "$STOP_MESSAGE" in
  "$failure"*"The graphics driver offers OpenGL 2.1 Mesa "*" with GLSL 1.20 (renderer \"llvmpipe"*"$remedy") ;;
  *) fail "the stop does not say what the driver offers and what the game needs: $STOP_MESSAGE" ;;
esac
# A player asked for the log has the reason to send: it is the log's last record.
[ "$(tail -n 1 tarnwick.log | tr -d '\r' | cut -d ' ' -f 2-)" = "[ERROR] $STOP_MESSAGE" ] ||
  fail "the log does not end with the stop's reason: $(tail -n 3 tarnwick.log)"

# The SDL2 back end's 3.3 core context is more than a 3.2 driver makes; the native back
# end takes the driver's own context, and the shaders' GLSL 1.50 is in it.
if [ "$E2E_BACKEND" = sdl ]; then
  run_to_stop MESA_GL_VERSION_OVERRIDE=3.2 MESA_GLSL_VERSION_OVERRIDE=150
  [ "$EXIT_STATUS" = 1 ] || fail "an OpenGL 3.2 driver ended the SDL2 back end with status $EXIT_STATUS: $(cat game.err)"
  case "$STOP_MESSAGE" in
    "$failure"*"The graphics driver offers OpenGL 3.2 "*" with GLSL 1.50 (renderer \"llvmpipe"*"$remedy") ;;
    *) fail "the stop on an OpenGL 3.2 driver does not say what it offers: $STOP_MESSAGE" ;;
  esac
else
  MESA_GL_VERSION_OVERRIDE=3.2 MESA_GLSL_VERSION_OVERRIDE=150 start_game
  move_pointer 100 470
  player_picture player.png 15
  # shellcheck disable=SC2046
  wait_picture $(tile_px 15 15) player.png "the player's tile on an OpenGL 3.2 driver"
  close_window
  wait_exit
  [ "$EXIT_STATUS" = 0 ] || fail "closing the window on an OpenGL 3.2 driver ended the program with status $EXIT_STATUS"
fi

if [ "$E2E_PLATFORM" = linux ] && [ "$E2E_BACKEND" = opengl ]; then
  # GLFW's own words for it: no format it would take, which is the driver's shortfall too.
  standin=$E2E_BUILD/standin-driver
  [ -f "$standin/libGL.so.1" ] || fail "no stand-in GLX in $standin"
  run_to_stop LD_LIBRARY_PATH="$standin${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
  [ "$EXIT_STATUS" = 1 ] || fail "a GLX without a usable format ended the program with status $EXIT_STATUS: $(cat game.err)"
  expected="${failure}ToolkitError { code: 65545, description: \"GLX: Failed to find a suitable GLXFBConfig\" }. $remedy"
  [ "$STOP_MESSAGE" = "$expected" ] || fail "a GLX without a usable format stopped with: $STOP_MESSAGE"
fi

if [ "$E2E_PLATFORM" = windows ]; then
  # With them the message box of an internal error, which needs a display too.
  "$E2E_WINE" "$E2E_BUILD/tarnwick_tests.exe" \
    --gtest_filter="*WithoutAGraphicsDriver*/$E2E_BACKEND:InternalErrorStop.*" \
    >driver.out 2>&1 || fail "the stand-in driver tests failed: $(cat driver.out)"
  grep -q '^\[  PASSED  \] 3 tests' driver.out || fail "the stand-in driver tests did not all run: $(cat driver.out)"
fi
