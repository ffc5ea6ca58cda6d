# Sourced by scripts/test and scripts/run: a virtual display with a compositing
# manager, and a persistent wineserver on a throw-away prefix.
# shellcheck shell=bash

WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
[ -x "$WINESERVER" ] || WINESERVER=/usr/lib/wine/wineserver

export LANG=ja_JP.UTF-8
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64

wine_env_pids=()

# start_virtual_display: starts Xvfb (Composite on) and xcompmgr, exports DISPLAY.
start_virtual_display() {
  local n
  for n in $(seq 91 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x800x24 +extension Composite -nolisten tcp >/dev/null 2>&1 &
    wine_env_pids+=($!)
    export DISPLAY=":$n"
    local i
    for i in $(seq 1 50); do
      xdpyinfo >/dev/null 2>&1 && break
      sleep 0.1
    done
    if ! xdpyinfo >/dev/null 2>&1; then
      echo "wine-env: Xvfb did not start on :$n" >&2
      return 1
    fi
    xcompmgr >/dev/null 2>&1 &
    wine_env_pids+=($!)
    return 0
  done
  echo "wine-env: no free display number" >&2
  return 1
}

# start_wine PREFIX: makes PREFIX (if new) and keeps a wineserver running on it.
start_wine() {
  export WINEPREFIX="$1"
  mkdir -p "$WINEPREFIX"
  "$WINESERVER" -p
  # Returns once the prefix is ready; the server stays up (-p) for the run.
  "$WINE64" wineboot --init >/dev/null 2>&1 </dev/null
  # No window manager runs here: without this, Wine waits for one on every
  # show and hide of a framed window (about a second each time).
  "$WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null
}

stop_wine_env() {
  if [ -n "${WINEPREFIX:-}" ]; then
    "$WINESERVER" -k >/dev/null 2>&1 || true
    # The tests' read-only bind mount beside the prefix, when an interrupted
    # run left it (tests/support/readonly_folder_ctl.sh): it would make the
    # build folder impossible to delete.
    local readonly_folder
    readonly_folder="$(dirname "$WINEPREFIX")/readonly-folder"
    while mountpoint -q "$readonly_folder" 2>/dev/null; do
      umount "$readonly_folder" || break
    done
  fi
  local p
  for p in "${wine_env_pids[@]}"; do
    kill "$p" >/dev/null 2>&1 || true
  done
  wine_env_pids=()
}
