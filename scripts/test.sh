#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite inside its
# own X server (Xvfb, Mesa's software OpenGL), so it needs no display.
set -euo pipefail
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$racine/scripts/install-deps.sh"
bash "$racine/scripts/build.sh"
build="${VORLANE_BUILD_DIR:-$racine/build}"
unset DISPLAY
export LIBGL_ALWAYS_SOFTWARE=1
exec xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" \
  ctest --test-dir "$build" --output-on-failure -j2 </dev/null
