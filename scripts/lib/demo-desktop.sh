# Sourced by scripts/run and scripts/pictures: the demo desktop, with its
# windows placed and moved as a user places them. Needs wine-env.sh first.
# shellcheck shell=bash

# A calm backdrop instead of X's grey, so that the shadows read as on a desktop.
demo_backdrop() { hsetroot -solid '#c8d5e2' >/dev/null; }

# wait_for_window --name|--classname REGEX: the id of the first visible X window that matches.
wait_for_window() {
  local id=""
  for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible "$1" "$2" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && break
    sleep 0.2
  done
  [ -n "$id" ] || { echo "demo: no window $1 '$2'" >&2; return 1; }
  echo "$id"
}

# move_window WINDOW-ID LEFT TOP: drags the window by its caption, so that
# Wine (which draws the frames here) and Sombrix both see the move.
move_window() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + 60)) $((Y + 10)) mousedown 1
  xdotool mousemove $((X + 60 + ($2 - X) / 2)) $((Y + 10 + ($3 - Y) / 2))
  xdotool mousemove $(($2 + 60)) $(($3 + 10)) mouseup 1
  sleep 0.5
}

# activate WINDOW-ID: a click on its caption, as a user brings a window up.
# Wine's X driver shows a strip above a window that lies above the strip's
# own window; a window brought up this way is raised on screen too.
activate() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + 60)) $((Y + 10)) click 1
  sleep 0.3
}

park_pointer() { xdotool mousemove 1279 799; }

# The shadows fade in after 300 ms, over 300 ms.
settle() { sleep "${1:-1.5}"; }

# start_lister LISTER-EXE: WinLister on the right; its X window id in demo_lister.
start_lister() {
  "$WINE64" "$1" >/dev/null 2>&1 &
  demo_lister=$(wait_for_window --classname '^winlister\.exe$')
  move_window "$demo_lister" 740 140
}

# start_settings SOMBRIX-EXE [ARGS]: Sombrix with its settings window open on
# the left; the window's id in demo_settings.
start_settings() {
  local exe=$1
  shift
  "$WINE64" "$exe" /a "$@" >/dev/null 2>&1 &
  demo_settings=$(wait_for_window --name '^Sombrix$')
  settle 2
  move_window "$demo_settings" 60 60
}

# finish_desktop: Wine's notepad between the settings and WinLister, partly
# beneath each, and the two brought up again above it.
finish_desktop() {
  "$WINE64" notepad >/dev/null 2>&1 &
  local notepad
  notepad=$(wait_for_window --classname '^notepad\.exe$')
  settle 1
  move_window "$notepad" 330 250
  activate "$demo_settings"
  activate "$demo_lister"
  park_pointer
  settle
}
