#!/usr/bin/env bash
# Runs one test in an X server of its own, so that tests which open windows
# run side by side without sharing a screen, a pointer or a keyboard focus.
#   bash affichage.sh <program> [arguments...]
# Xvfb picks a free display itself (-displayfd) and says which once it
# accepts clients; the test's exit status is this script's.
set -uo pipefail
dossier="$(mktemp -d)"
trap 'rm -rf "$dossier"' EXIT
mkfifo "$dossier/numero"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$dossier/numero" \
  2>"$dossier/xvfb.log" &
serveur=$!
numero=""
read -r numero <"$dossier/numero"
if [ -z "$numero" ]; then
  echo "affichage.sh: Xvfb did not start" >&2
  cat "$dossier/xvfb.log" >&2
  exit 1
fi
DISPLAY=":$numero" "$@"
statut=$?
kill "$serveur" 2>/dev/null
wait "$serveur" 2>/dev/null
exit $statut
