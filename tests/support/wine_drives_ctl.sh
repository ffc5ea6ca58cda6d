#!/usr/bin/env bash
# Where else a program can live: a drive's root and a network share, made in
# the Wine prefix of the test run: wine_drives_ctl.sh setup|cleanup FOLDER
#
# setup makes FOLDER/drive-root the root of drive R: and FOLDER/share the
# share \\localhost\sombrix-share (Wine looks both up as links in the
# prefix's dosdevices folder).
set -euo pipefail
action=$1 folder=$2
: "${WINEPREFIX:?the Wine prefix of the test run}"
drive="$WINEPREFIX/dosdevices/r:"
share="$WINEPREFIX/dosdevices/unc/localhost/sombrix-share"

remove() {
  rm -f "$drive" "$share"
  rm -rf "$folder"
}

case "$action" in
  setup)
    remove
    mkdir -p "$folder/drive-root" "$folder/share" "$(dirname "$share")"
    ln -s "$folder/drive-root" "$drive"
    ln -s "$folder/share" "$share"
    ;;
  cleanup)
    remove
    ;;
  *)
    echo "usage: $0 setup|cleanup FOLDER" >&2
    exit 2
    ;;
esac
