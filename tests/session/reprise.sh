#!/usr/bin/env bash
# Edits that survive a crash, on the real program driven with xdotool on the
# current X display: in edit mode an object is selected and moved, the
# recovery file appears beside the map, and the program is killed (kill -9).
# Started again on the same folder it asks about the edits:
#   A. "Reprendre" (Return), then Ctrl+S: the map written is the recovery
#      file's text, byte for byte, and the recovery file is gone;
#   B. "Mettre de côté" (Escape): the map is untouched, and the recovery
#      file is kept aside under a dated name, with the same text.
# Both runs must then quit on Escape with status 0.
#
#   tests/session/reprise.sh <vorlane binary> <world folder> <report folder>
#
# Needs DISPLAY (run it under tests/support/affichage.sh or `xvfb-run -a`).
# The report folder keeps each run's log (journal-*.txt) and, on a failure,
# a picture of the screen.
set -euo pipefail

binaire="$(readlink -f "$1")"
monde="$(readlink -f "$2")"
rapport="$3"
mkdir -p "$rapport"
rapport="$(readlink -f "$rapport")"
rm -f "$rapport"/journal-*.txt "$rapport"/echec.png

carte=listeObjetsMap.txt
recuperation=$carte.recuperation

travail="$(mktemp -d)"
pid=""
tenant=""
trap 'if [ -n "$pid" ]; then kill -9 "$pid" 2>/dev/null || true; fi
      if [ -n "$tenant" ]; then kill "$tenant" 2>/dev/null || true; fi
      rm -rf "$travail"' EXIT

export LIBGL_ALWAYS_SOFTWARE=1
export XDG_RUNTIME_DIR="$travail/.run"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

journal=""   # the running program's log
etape=""     # what the test is doing, for a failure's message

echec() {
  echo "reprise: FAILED, $etape: $*" >&2
  command -v import >/dev/null && import -window root "$rapport/echec.png" 2>/dev/null || true
  if [ -n "$journal" ] && [ -f "$journal" ]; then
    echo "reprise: log of the program ($journal):" >&2
    cat "$journal" >&2
  fi
  exit 1
}

# Starts the program on the folder $1, its log in the report folder as
# journal-$2.txt.
lancer() {
  journal="$rapport/journal-$2.txt"
  (cd "$1" && exec "$binaire") 2>"$journal" &
  pid=$!
}

vivant() { kill -0 "$pid" 2>/dev/null; }

# The windows named "Vorlane" that are shown, one "id x y width height" a
# line. Qt also names a hidden 1x1 leader window "Vorlane": it is left out.
fenetresVorlane() {
  local id X Y WIDTH HEIGHT SCREEN WINDOW
  for id in $(xdotool search --onlyvisible --name '^Vorlane$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
    if [ "$WIDTH" -gt 100 ]; then echo "$id $X $Y $WIDTH $HEIGHT"; fi
  done
}

# The main window: the widest, at least 700 pixels wide (the view alone is
# 800). Sets fenetre, X, Y, WIDTH, HEIGHT, vueX, vueY.
attendreFenetre() {
  local ligne=""
  for _ in $(seq 1 150); do
    vivant || echec "the program ended before its window showed"
    ligne="$(fenetresVorlane | sort -k4,4n | tail -n 1)"
    if [ -n "$ligne" ] && [ "$(echo "$ligne" | cut -d' ' -f4)" -ge 700 ]; then break; fi
    ligne=""
    sleep 0.2
  done
  [ -n "$ligne" ] || echec "no main window after 30 s"
  read -r fenetre X Y WIDTH HEIGHT <<<"$ligne"
  # The main view fills the left of the window below the menu bar.
  vueX=$((X + 400)); vueY=$((Y + 330))
}

# With no window manager the keyboard follows the pointer, which is enough
# for the keys the window reads itself (the arrows, Tab, Escape); the menus'
# shortcuts (E, Ctrl+S) only work once Qt takes the window as active, which
# a click does: one in the main view, where a click without a drag selects
# at most (in edit mode) and edits nothing.
activer() {
  xdotool mousemove "$vueX" "$vueY"; sleep 0.3
  xdotool click 1; sleep 0.5
}

# The question about the edits: a window named "Vorlane" narrower than the
# main one. Sets boite and its centre boiteX, boiteY.
attendreBoite() {
  local ligne=""
  for _ in $(seq 1 150); do
    vivant || echec "the program ended before it asked about the edits"
    ligne="$(fenetresVorlane | awk '$4 < 700' | tail -n 1)"
    [ -n "$ligne" ] && break
    sleep 0.2
  done
  [ -n "$ligne" ] || echec "no question about the edits after 30 s"
  local x y l h
  read -r boite x y l h <<<"$ligne"
  boiteX=$((x + l / 2)); boiteY=$((y + h / 2))
}

attendreFinBoite() {
  for _ in $(seq 1 50); do
    xdotool getwindowgeometry "$boite" >/dev/null 2>&1 || return 0
    [ -z "$(xdotool search --onlyvisible --name '^Vorlane$' 2>/dev/null | grep -x "$boite")" ] && return 0
    sleep 0.2
  done
  echec "the question about the edits stayed open"
}

# Edit mode, the first object selected and moved one grid step, then the
# recovery file waited for (written at most Recuperation::delaiMs after the
# step; 10 s here) and kept as $1.
editerEtGarder() {
  local dossier="$1" copie="$2"
  etape="editing before the crash"
  [ ! -e "$dossier/$recuperation" ] || echec "a recovery file exists before any edit"
  activer
  xdotool key e; sleep 0.5
  xdotool key Tab; sleep 0.3
  xdotool key Up
  etape="waiting for the recovery file"
  for _ in $(seq 1 50); do
    [ -e "$dossier/$recuperation" ] && break
    vivant || echec "the program ended while editing"
    sleep 0.2
  done
  [ -e "$dossier/$recuperation" ] || echec "no $recuperation 10 s after an edit"
  sleep 0.5
  cp "$dossier/$recuperation" "$copie"
  [ -s "$copie" ] || echec "the recovery file is empty"
  if cmp -s "$copie" "$dossier/$carte"; then
    echec "the recovery file is the map itself: the edit is not in it"
  fi
  cmp -s "$dossier/$carte" "$travail/carte-origine" || echec "the map changed before any save"
}

tuer() {
  etape="killing the program"
  kill -9 "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
}

# Escape quits (a selection, if any, goes with the first one), with no
# question left: the edits are saved or were never taken. Status 0.
quitter() {
  etape="quitting"
  for _ in 1 2 3; do
    vivant || break
    xdotool mousemove "$vueX" "$vueY" key Escape; sleep 1
  done
  for _ in $(seq 1 100); do
    vivant || break
    sleep 0.2
  done
  if vivant; then echec "the program did not end after Escape"; fi
  local statut=0
  wait "$pid" || statut=$?
  pid=""
  [ "$statut" -eq 0 ] || echec "exit status $statut"
}

# An X server whose last client goes resets, and drops the connections
# being made meanwhile: the program started again just after it was killed
# could find no display. A client of the test's own holds the server from
# the first run to the last (xprop, of x11-utils, waiting for changes of the
# root window; it ends at once when it cannot connect).
etape="holding the display"
xprop -root -spy >/dev/null 2>&1 &
tenant=$!
sleep 0.5
kill -0 "$tenant" 2>/dev/null || echec "xprop could not connect to the display \"${DISPLAY:-}\""

cp "$monde/$carte" "$travail/carte-origine"

# The first run of scenario $1 in a copy of the world at $2: an edit, its
# recovery file kept as $travail/recuperation-$1, then kill -9.
editerPuisTuer() {
  etape="$1, first run"
  mkdir -p "$2"
  cp -r "$monde/." "$2/"
  rm -f "$2/$recuperation" "$2/$recuperation"-*
  lancer "$2" "${1}1"
  attendreFenetre
  sleep 1
  editerEtGarder "$2" "$travail/recuperation-$1"
  tuer
}

# ---------------------------------------------------------------------------
# A. The edits taken back, then saved.
dossierA="$travail/A"
editerPuisTuer A "$dossierA"

etape="A, the question after the crash"
lancer "$dossierA" A2
attendreFenetre
attendreBoite
xdotool mousemove "$boiteX" "$boiteY"; sleep 0.3
xdotool key Return
attendreFinBoite
etape="A, after taking the edits"
titre=""
for _ in $(seq 1 25); do
  titre="$(xdotool getwindowname "$fenetre" 2>/dev/null || true)"
  [ "$titre" = "Vorlane — édition *" ] && break
  sleep 0.2
done
[ "$titre" = "Vorlane — édition *" ] ||
  echec "the window's title is \"$titre\", not that of edit mode with unsaved edits"
cmp -s "$dossierA/$carte" "$travail/carte-origine" || echec "the map changed before Ctrl+S"

etape="A, Ctrl+S"
sleep 0.5
activer
xdotool key ctrl+s
for _ in $(seq 1 50); do
  cmp -s "$dossierA/$carte" "$travail/carte-origine" || break
  vivant || echec "the program ended"
  sleep 0.2
done
cmp -s "$dossierA/$carte" "$travail/carte-origine" && echec "the map was not written 10 s after Ctrl+S"
etape="A, after the save"
cmp "$dossierA/$carte" "$travail/recuperation-A" >&2 ||
  echec "the map saved is not the recovery file's text"
[ ! -e "$dossierA/$recuperation" ] || echec "$recuperation is still there after the save"
quitter
echo "reprise: A (taken, saved) OK"

# ---------------------------------------------------------------------------
# B. The edits declined: kept aside.
dossierB="$travail/B"
editerPuisTuer B "$dossierB"

etape="B, the question after the crash"
lancer "$dossierB" B2
attendreFenetre
attendreBoite
xdotool mousemove "$boiteX" "$boiteY"; sleep 0.3
xdotool key Escape
attendreFinBoite

etape="B, after declining"
titre="$(xdotool getwindowname "$fenetre" 2>/dev/null || true)"
[ "$titre" = "Vorlane" ] || echec "the window's title is \"$titre\": the edits were not let go"
for _ in $(seq 1 25); do
  [ -e "$dossierB/$recuperation" ] || break
  sleep 0.2
done
[ ! -e "$dossierB/$recuperation" ] || echec "$recuperation is still there after declining"
cmp "$dossierB/$carte" "$travail/carte-origine" >&2 || echec "the map changed after declining"
misDeCote=()
for f in "$dossierB/$recuperation"-*; do
  [ -e "$f" ] && misDeCote+=("$f")
done
[ "${#misDeCote[@]}" -eq 1 ] ||
  echec "${#misDeCote[@]} files $recuperation-* instead of one: $(ls "$dossierB")"
case "$(basename "${misDeCote[0]}")" in
  "$recuperation"-[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]_[0-9][0-9]-[0-9][0-9]-[0-9][0-9]) ;;
  *) echec "the file kept aside is not named by its date: $(basename "${misDeCote[0]}")" ;;
esac
cmp "${misDeCote[0]}" "$travail/recuperation-B" >&2 ||
  echec "the file kept aside is not the recovery file's text"
quitter
cmp -s "$dossierB/$carte" "$travail/carte-origine" || echec "the map changed on quitting"
[ -e "${misDeCote[0]}" ] || echec "the file kept aside is gone after quitting"
echo "reprise: B (declined, kept aside) OK"
echo "reprise: OK"
