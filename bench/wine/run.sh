#!/usr/bin/env bash
# Both Wine benchmarks of the engine, one after the other.
set -euo pipefail
here=$(dirname "$0")
"$here/idle_cpu.sh" "$@"
echo
"$here/follow_latency.sh"
