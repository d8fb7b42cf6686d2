#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vorlane on the bundled sample
# world (the monde/ folder is its working directory). Works from any folder.
set -euo pipefail
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$racine/scripts/install-deps.sh"
bash "$racine/scripts/build.sh"
build="${VORLANE_BUILD_DIR:-$racine/build}"
cd "$racine/monde"
exec "$build/src/app/vorlane" "$@"
