#!/usr/bin/env bash
# A played session of the real program, driven with xdotool on the current
# X display: walking in every direction, strafing, jumping onto and off
# crates, crouching, the wheel, the speed bar, dragging to look, charging and
# firing until the ammunition runs out, every display toggle, pause and
# resume, then Escape.
#
#   tools/session.sh <vorlane binary> <world folder> <seconds> [report folder]
#
# Needs DISPLAY (run it under `xvfb-run -a`). Passes when the program exits
# with status 0, writes no log line beyond the expected kinds, and its
# resident memory grows by no more than 1 MB after the first minute (after the
# first third for sessions shorter than three minutes).
set -euo pipefail

binaire="$(readlink -f "$1")"
monde="$(readlink -f "$2")"
duree="${3:-60}"
rapport="${4:-$(mktemp -d)}"
mkdir -p "$rapport"
journal="$rapport/journal.txt"
memoire="$rapport/memoire.txt"

travail="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$travail"' EXIT
cp -r "$monde/." "$travail/"
cd "$travail"

export LIBGL_ALWAYS_SOFTWARE=1
export XDG_RUNTIME_DIR="$travail/.run"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
"$binaire" 2>"$journal" &
pid=$!

# Qt also names a hidden 1x1 leader window "Vorlane": take the widest one.
trouverFenetre() {
  local meilleure="" largeurMax=0 id
  for id in $(xdotool search --name '^Vorlane$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    if [ "$WIDTH" -gt "$largeurMax" ]; then largeurMax=$WIDTH; meilleure=$id; fi
  done
  [ "$largeurMax" -gt 100 ] && echo "$meilleure"
}
fenetre=""
for _ in $(seq 1 150); do
  fenetre="$(trouverFenetre || true)"
  [ -n "$fenetre" ] && break
  sleep 0.2
done
if [ -z "$fenetre" ]; then
  echo "session: no window" >&2
  cat "$journal" >&2
  exit 1
fi
sleep 1
eval "$(xdotool getwindowgeometry --shell "$fenetre")"   # X, Y, WIDTH, HEIGHT
# The main view fills the left of the window below the menu bar; the panel is
# on the right (320 pixels wide).
vueX=$((X + 400)); vueY=$((Y + 330))
panneauX=$((X + WIDTH - 170))

rss() { awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0; }
debut=$(date +%s)
echo "0 $(rss)" >"$memoire"
prochainEchantillon=$((debut + 10))

echantillonner() {
  local maintenant
  maintenant=$(date +%s)
  if [ "$maintenant" -ge "$prochainEchantillon" ]; then
    echo "$((maintenant - debut)) $(rss)" >>"$memoire"
    prochainEchantillon=$((prochainEchantillon + 10))
  fi
}

tenir() { # key seconds
  xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"
}

glisser() { # dx dy
  xdotool mousemove "$vueX" "$vueY" mousedown 1
  for _ in 1 2 3 4 5; do
    xdotool mousemove_relative -- "$1" "$2"
    sleep 0.05
  done
  xdotool mouseup 1
}

tour=0
while [ $(( $(date +%s) - debut )) -lt "$duree" ]; do
  kill -0 "$pid" 2>/dev/null || break
  tour=$((tour + 1))
  tenir z 1.2; echantillonner
  tenir q 0.5
  tenir s 0.8
  tenir d 0.5; echantillonner
  xdotool key space; sleep 0.6
  tenir z 0.6; xdotool key space; sleep 1.0; tenir z 0.8; echantillonner
  xdotool keydown ctrl; sleep 0.4; xdotool keyup ctrl
  xdotool key shift
  glisser 8 0; glisser -8 2; glisser 0 -2; echantillonner
  xdotool mousemove "$vueX" "$vueY" click 4 click 4 click 5
  # Speed bar: a click in the panel's lower part, then back with the wheel.
  xdotool mousemove "$panneauX" $((Y + 385)) click 1
  # Charge and fire: the right button held in the main view.
  xdotool mousemove "$vueX" "$vueY" mousedown 3; sleep 4.5; xdotool mouseup 3; echantillonner
  # Display toggles through the "Affichage" menu, with the mouse, twice each.
  for item in 0 1 2; do
    for _ in 1 2; do
      xdotool mousemove $((X + 157)) $((Y + 10)) click 1; sleep 0.4
      xdotool mousemove $((X + 200)) $((Y + 34 + 25 * item)) click 1; sleep 0.3
    done
  done
  # The minimap check box, off and on.
  xdotool mousemove "$((X + WIDTH - 312))" "$((Y + 302))" click 1; sleep 0.3; xdotool click 1
  # Pause and resume.
  xdotool key p; sleep 0.5; xdotool key p; echantillonner
done

command -v import >/dev/null && import -window root "$rapport/fin.png" 2>/dev/null || true
# Escape ends the game; a menu left open, or the menu bar left in keyboard
# mode, takes one Escape each first. Then at most 20 s to end.
for _ in 1 2 3; do
  kill -0 "$pid" 2>/dev/null || break
  xdotool mousemove "$vueX" "$vueY" key Escape; sleep 1
done
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
if kill -0 "$pid" 2>/dev/null; then
  echo "session: FAILED, the program did not end after Escape" >&2
  if command -v gdb >/dev/null; then gdb -p "$pid" -batch -ex "thread apply all bt 40" >"$rapport/bloque.txt" 2>&1 || true; fi
  kill -9 "$pid"
fi
statut=0
wait "$pid" || statut=$?
echo "$(( $(date +%s) - debut )) fin" >>"$memoire"

echo "session: $tour rounds, exit status $statut"
if [ "$statut" -ne 0 ]; then
  echo "session: FAILED, exit status $statut" >&2
  exit 1
fi

# Every line must be of a kind the program writes in play.
inattendues="$(grep -v -E \
  -e '^\+ (Support OpenGL|Chargement|Creation du GLwidget|Initialisation OpenGL|Resize OpenGL|Lancement de la partie)' \
  -e '^(tir|Fin tir|A genou|Debout) $' \
  -e '^(Speed =|Speed_Theorique =|Ok : |Pos = )' "$journal" || true)"
if [ -n "$inattendues" ]; then
  echo "session: FAILED, unexpected log lines:" >&2
  echo "$inattendues" | head -20 >&2
  exit 1
fi

# Resident memory: growth after the first minute. A shorter session is still
# warming up (shaders compiled at the first shot, the first sinking, menus
# and glyphs drawn once), so there the figure is only reported.
if [ "$duree" -ge 180 ]; then chauffe=60; else chauffe=$((duree / 2)); fi
base="$(awk -v c="$chauffe" '$2 != "fin" && $1 >= c {print $2; exit}' "$memoire")"
fin="$(awk '$2 != "fin" {v=$2} END {print v}' "$memoire")"
croissance=$(( ${fin:-0} - ${base:-0} ))
echo "session: resident memory $base kB at ${chauffe}s, $fin kB at the end (growth $croissance kB)"
if [ "$duree" -ge 180 ] && [ "$croissance" -gt 1024 ]; then
  echo "session: FAILED, memory grew by $croissance kB after the first minute" >&2
  exit 1
fi
echo "session: OK ($(grep -c '^tir $' "$journal" || true) shots)"
