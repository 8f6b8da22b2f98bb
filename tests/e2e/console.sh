# What a console reads of the game. The program runs in a real console: a
# pseudo-terminal of script(1), which on Windows is wine's console, where the console
# companion starts the game and the game finds the console itself, whether the host left
# it attached or not. The version, a usage error, and records of both streams reach the
# console in order, the status is the game's, and no message box comes up while a console
# reads. On Windows the program tests of the boxes that a start as from Explorer shows
# follow; they need this display.
source "$E2E_LIB"

# Nothing here depends on the window back end: one run is enough.
[ "$E2E_BACKEND" = sdl ] || exit 0

if [ "$E2E_PLATFORM" = windows ]; then
  CONSOLE_PROGRAM=("$E2E_WINE" "$E2E_BUILD/tarnwick-console.exe")
else
  CONSOLE_PROGRAM=("$TARNWICK")
fi

# in_console ARGS...: runs the program in a pseudo-terminal until it ends; what the
# terminal showed, without its control sequences and carriage returns, goes to
# console.txt, and "status N" is its last line. A message box while it runs fails.
in_console() {
  local command box
  printf -v command '%q ' "${CONSOLE_PROGRAM[@]}" "$@"
  script -qec "$command; echo \"status \$?\"" console.raw </dev/null >/dev/null 2>&1 &
  local terminal=$!
  for _ in $(seq 300); do
    kill -0 "$terminal" 2>/dev/null || break
    box=$(xdotool search --name '^Tarnwick$' 2>/dev/null | head -n 1 || true)
    if [ -n "$box" ]; then
      kill "$terminal" 2>/dev/null || true
      [ "$E2E_PLATFORM" = windows ] && "$E2E_WINE" --stop
      fail "$*: a message box came up while a console reads the game"
    fi
    sleep 0.1
  done
  kill -0 "$terminal" 2>/dev/null && fail "$*: the program did not end in its console"
  wait "$terminal" || true
  sed -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' console.raw | tr -d '\r' >console.txt
}

# shows TEXT...: console.txt holds these lines, in this order (a line may hold more).
shows() {
  local line=0 text found
  for text in "$@"; do
    found=$(tail -n +$((line + 1)) console.txt | grep -nF -m 1 -- "$text" | cut -d: -f1 || true)
    [ -n "$found" ] || fail "the console did not show, or not in order: $text
$(cat console.txt)"
    line=$((line + found))
  done
}

version=$(sed -n 's/^project(tarnwick VERSION \([0-9.]*\).*/\1/p' "$(dirname "$E2E_LIB")/../../CMakeLists.txt")
in_console --version
shows "Tarnwick $version" "status 0"

in_console --bogus
shows "The following argument was not expected: --bogus" "Run with --help for more information." "status 1"

# An Info record goes to standard output, the Error record after it to standard error.
in_console --replay-file r.log --remote
shows "[INFO] Recording the gameplay to 'r.log'" "[ERROR] The \"remote\" feature was not compiled in." "status 0"

if [ "$E2E_PLATFORM" = windows ]; then
  "$E2E_WINE" "$E2E_BUILD/tarnwick_tests.exe" \
    --gtest_filter="ProgramTest.HelpAndVersionPrintAndSucceed:ProgramTest.StartedAsFromExplorer*" \
    >boxes.out 2>&1 || fail "the tests of the boxes failed: $(cat boxes.out)"
  grep -q '^\[  PASSED  \] 2 tests' boxes.out || fail "the tests of the boxes did not all run: $(cat boxes.out)"
fi
