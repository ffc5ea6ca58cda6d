#!/usr/bin/env bash
# Starts or stops the tests' web server: http_server_ctl.sh start|stop PORT ROOT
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
    mkdir -p "$root"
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
