#!/usr/bin/env bash
# A folder that Wine cannot write to, for the tests of an install in a
# protected folder: readonly_folder_ctl.sh setup FOLDER SOMBRIX_EXE | cleanup FOLDER
#
# setup makes FOLDER/Program Files (x86)/Kestrane/Sombrix/Sombrix.exe and
# bind-mounts FOLDER read-only onto itself. Wine runs as root here, so file
# permissions would not stop it; a read-only mount does (EROFS). Where
# mounting is not permitted, setup fails and says why (also in
# FOLDER.why-writable): the tests of a protected install would have no folder
# to run in, and a run without them must not pass.
set -euo pipefail
action=$1 folder=$2
note="$folder.why-writable"

unmount() {
  # A bind mount can lie on another one when earlier runs were cut short.
  while mountpoint -q "$folder" 2>/dev/null; do
    umount "$folder" || { echo "cannot unmount $folder" >&2; return 1; }
  done
}

remove() {
  unmount
  rm -rf "$folder" "$note"
}

case "$action" in
  setup)
    exe=$3
    remove
    program_folder="$folder/Program Files (x86)/Kestrane/Sombrix"
    mkdir -p "$program_folder"
    cp "$exe" "$program_folder/Sombrix.exe"
    if ! why=$( { mount --bind "$folder" "$folder" && mount -o remount,ro,bind "$folder" "$folder"; } 2>&1); then
      unmount || true
      why=${why%%$'\n'*}
      echo "${why:-mount failed}" >"$note"
      echo "readonly_folder: cannot mount $folder read-only here: ${why:-mount failed}" >&2
      exit 1
    fi
    if touch "$folder/.write-probe" 2>/dev/null; then
      rm -f "$folder/.write-probe"
      unmount
      echo "the read-only mount still accepted a new file" >"$note"
      echo "readonly_folder: $folder stays writable: the read-only mount still accepted a new file" >&2
      exit 1
    fi
    ;;
  cleanup)
    remove
    ;;
  *)
    echo "usage: $0 setup FOLDER SOMBRIX_EXE | cleanup FOLDER" >&2
    exit 2
    ;;
esac
