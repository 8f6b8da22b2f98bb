# The Windows program's console companion at consoles of Windows' own: a console made for
# it alone waits for a key after a stop and only then, and Ctrl+C and Ctrl+Break end the
# game, which it waits for, and it returns Windows' status of a console program ended so.
# Its tests need this display: under wine a console's input and a window need one. The
# rows with the stand-in game run once; the real game's Ctrl+C runs on each back end.
source "$E2E_LIB"

[ "$E2E_PLATFORM" = windows ] || exit 0
case "$E2E_BACKEND" in
  sdl)
    filter="ConsoleCompanionKeyWait/*:ConsoleCompanionBreak/*:ConsoleCompanionWithTheGame/*/sdl"
    count=12
    ;;
  opengl)
    filter="ConsoleCompanionWithTheGame/*/opengl"
    count=1
    ;;
esac
"$E2E_WINE" "$E2E_BUILD/tarnwick_tests.exe" --gtest_filter="$filter" >companion.out 2>&1 ||
  fail "the console companion's tests failed: $(cat companion.out)"
grep -Eq "^\[  PASSED  \] $count tests?\." companion.out || fail "the console companion's tests did not all run: $(cat companion.out)"
! grep -q "^\[  SKIPPED \]" companion.out || fail "some of the console companion's tests skipped: $(cat companion.out)"
