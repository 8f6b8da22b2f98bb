#!/usr/bin/env bash
# bench/startup.sh BUILD_DIR [RUNS]: start-up to the first frame on screen, under its
# own Xvfb with Mesa's software GL. Each run starts the program in an empty folder,
# reads the first frame's record (time since the program's statics were made) and
# the wall time from launch until that record is written, then closes the window.
set -euo pipefail
build=$(cd "${1:?usage: bench/startup.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-7}
for n in $(seq 141 190); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
export DISPLAY=":${display:?no free display}"
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
work=$(mktemp -d)
trap 'kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

inside=()
wall=()
for i in $(seq "$runs"); do
  rm -f "$work/tarnwick.log"
  t0=$(date +%s%N)
  (cd "$work" && exec "$build/tarnwick" >/dev/null 2>&1) &
  pid=$!
  for _ in $(seq 2000); do
    grep -q "First frame on screen" "$work/tarnwick.log" 2>/dev/null && break
    sleep 0.005
  done
  t1=$(date +%s%N)
  ms=$(sed -n 's/.*First frame on screen \([0-9.]*\) ms after start.*/\1/p' "$work/tarnwick.log")
  inside+=("$ms")
  wall+=("$(( (t1 - t0) / 1000000 ))")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
echo "startup to first frame (in the program, ms): ${inside[*]}"
echo "startup to first frame (launch to record, ms): ${wall[*]}"
echo "median: $(median "${inside[@]}") ms in the program, $(median "${wall[@]}") ms from launch"
