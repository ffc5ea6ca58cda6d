#!/usr/bin/env bash
# Sombrix's CPU cost under Wine on a still desktop, beside the floor: a program
# that makes only the reads a pass needs, every 10 ms. Same display, same
# wineserver, one after the other. The reads are served by the wineserver, so
# its time over each interval is reported too (and the X server's, which any
# drawing would show up in).
#
#   bench/wine/idle_cpu.sh [SECONDS [WINDOWS]]     defaults: 20 s, 20 windows
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

seconds=${1:-20}
windows=${2:-20}
settle=5  # the shadows fade in after 300 ms, over 300 ms; the rest is margin

bench_build Sombrix desktop_keeper window_farm pass_reads
bench_start_wine
hz=$(getconf CLK_TCK)

# cpu_ticks PID: user + system time so far, all threads, in clock ticks.
cpu_ticks() {
  local s
  s=$(cat "/proc/$1/stat") || return 1
  s=${s##*) }  # the name may hold spaces; fields after it are plain
  # shellcheck disable=SC2086
  set -- $s
  echo $((${12} + ${13}))
}

server_pid=$(own_pid "$WINESERVER")
xvfb_pid=${wine_env_pids[0]}

rows=()
# measure LABEL PID: CPU ms per wall second of PID, the wineserver and Xvfb.
measure() {
  local label=$1 pid=$2
  local p0 s0 x0 t0 p1 s1 x1 t1
  p0=$(cpu_ticks "$pid"); s0=$(cpu_ticks "$server_pid"); x0=$(cpu_ticks "$xvfb_pid"); t0=$(date +%s%N)
  sleep "$seconds"
  p1=$(cpu_ticks "$pid"); s1=$(cpu_ticks "$server_pid"); x1=$(cpu_ticks "$xvfb_pid"); t1=$(date +%s%N)
  rows+=("$(awk -v l="$label" -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v x=$((x1 - x0)) -v ns=$((t1 - t0)) -v hz="$hz" \
    'BEGIN { w = ns / 1e9; f = 1000 / hz / w;
             printf "%-22s %10.1f %12.1f %10.1f %10.1f", l, p * f, s * f, x * f, (p + s) * f }')")
}

start_farm "$windows"
sleep 2
measure "still desktop (farm)" "$farm_pid"

start_sombrix
sleep "$settle"
import -window root "$bench_root/build/bench-idle.png" || true
measure "Sombrix.exe" "$sombrix_pid"
stop_sombrix

"$WINE64" "$bench_bin/bench/wine/pass_reads.exe" >/dev/null 2>&1 &
reads_pid=$(wait_pid pass_reads.exe)
sleep 2
measure "pass_reads.exe" "$reads_pid"

echo
echo "CPU ms per second of wall time (= % of one core x 10), over ${seconds} s each, $windows windows"
printf "%-22s %10s %12s %10s %10s\n" program process wineserver Xvfb "proc+srv"
printf "%s\n" "${rows[@]}"
echo "screenshot with the shadows: build/bench-idle.png"
