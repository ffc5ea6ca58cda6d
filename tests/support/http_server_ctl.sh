#!/usr/bin/env bash
# Starts or stops the tests' web server: http_server_ctl.sh start PORT ROOT [SERVED] | stop PORT ROOT
#
# start serves ROOT as a copy of SERVED (what the build made), whatever an
# earlier run left in ROOT.
set -euo pipefail
action=$1 port=$2 root=$3
here=$(cd "$(dirname "$0")" && pwd)
pidfile="$root.pid"

stop() {
  if [ -f "$pidfile" ]; then
    kill "$(cat "$pidfile")" 2>/dev/null || true
    rm -f "$pidfile"
  fi
}

case "$action" in
  start)
    stop  # one left over from an interrupted run
    rm -rf "$root"
    mkdir -p "$root"
    served=${4:-}
    if [ -n "$served" ] && [ -d "$served" ]; then
      cp -a "$served/." "$root/"
    fi
    python3 "$here/http_server.py" --port "$port" --root "$root" >"$root.log" 2>&1 &
    echo $! >"$pidfile"
    for _ in $(seq 1 50); do
      if curl -s -o /dev/null "http://127.0.0.1:$port/__log"; then
        exit 0
      fi
      sleep 0.1
    done
    echo "the test web server did not start on port $port" >&2
    cat "$root.log" >&2
    exit 1
    ;;
  stop)
    stop
    ;;
esac
