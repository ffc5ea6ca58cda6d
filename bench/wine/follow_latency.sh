#!/usr/bin/env bash
# How quickly Sombrix's shadows follow under Wine, on the same still desktop
# that idle_cpu.sh measures: a dragged window, a first move after stillness, a
# background window moved, new windows and a focus change.
#
#   bench/wine/follow_latency.sh [ROUNDS [WINDOWS]]     defaults: 20 rounds, 20 windows
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

rounds=${1:-20}
windows=${2:-20}

bench_build Sombrix desktop_keeper window_farm follow_latency
bench_start_wine
start_farm "$windows"
start_sombrix
sleep 3
echo
"$WINE64" "$bench_bin/bench/wine/follow_latency.exe" "$rounds" 2>/dev/null | tr -d '\r'
stop_sombrix
