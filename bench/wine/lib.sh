# Sourced by the Wine benchmarks: one display, one prefix, the test windows.
# shellcheck shell=bash

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bench_bin="$bench_root/build/win64"

# bench_build TARGET...: the win64 build of what a benchmark runs.
bench_build() {
  (cd "$bench_root" && cmake --preset win64 >/dev/null && cmake --build --preset win64 --target "$@" >/dev/null)
}

# bench_start_wine: display, compositor and wineserver for this run; all of it
# ends when the calling script exits.
bench_start_wine() {
  # shellcheck source=../../scripts/lib/wine-env.sh
  source "$bench_root/scripts/lib/wine-env.sh"
  bench_workdir=$(mktemp -d "$bench_root/build/bench-wine.XXXXXX")
  trap 'stop_wine_env; rm -rf "$bench_workdir"' EXIT
  trap 'exit 130' INT TERM
  start_virtual_display
  start_wine "$bench_root/build/wineprefix-bench"
}

# own_pid PATTERN: the Linux pid of the process of this run (our prefix) whose
# command line matches; other Wine runs on the machine have other prefixes.
own_pid() {
  local p
  for p in $(pgrep -f -- "$1"); do
    if tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
      echo "$p"
      return 0
    fi
  done
  return 1
}

# wait_pid PATTERN: own_pid, waiting up to 10 s for the process to appear.
wait_pid() {
  local i
  for i in $(seq 1 100); do
    own_pid "$1" && return 0
    sleep 0.1
  done
  echo "bench: $1 did not start" >&2
  return 1
}

# start_farm N: the desktop keeper and N still windows; sets farm_pid.
start_farm() {
  local windows=$1 shown=0
  "$WINE64" "$bench_bin/tests/support/desktop_keeper.exe" >/dev/null 2>&1 &
  "$WINE64" "$bench_bin/bench/wine/window_farm.exe" "$windows" >/dev/null 2>&1 &
  farm_pid=$(wait_pid window_farm.exe)
  for _ in $(seq 1 100); do
    shown=$(xwininfo -root -tree | grep -c '"farm [0-9]*"' || true)
    [ "$shown" -ge "$windows" ] && break
    sleep 0.1
  done
  echo "farm windows on the X display: $shown of $windows"
}

# start_sombrix: Sombrix with its default settings, in a fresh folder; sets sombrix_pid.
start_sombrix() {
  (cd "$bench_workdir" && exec "$WINE64" "$bench_bin/src/sombrix/Sombrix.exe") >/dev/null 2>&1 &
  sombrix_pid=$(wait_pid Sombrix.exe)
}

# stop_sombrix: ends it and waits until it has gone.
stop_sombrix() {
  kill "$sombrix_pid"
  while kill -0 "$sombrix_pid" 2>/dev/null; do sleep 0.1; done
}
