#!/usr/bin/env bash
# Configures and builds Vorlane into build/ (or $VORLANE_BUILD_DIR); extra
# arguments go to CMake's configure step. $VORLANE_PROJECT_DIR names another
# CMake project of the repository to build the same way (fuzz/, for one).
# A new tree is configured for Ninja when it is installed (make otherwise, or
# the generator $CMAKE_GENERATOR names); a tree configured before keeps its own.
set -euo pipefail
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
projet="${VORLANE_PROJECT_DIR:-$racine}"
build="${VORLANE_BUILD_DIR:-$racine/build}"
if [ -z "${CMAKE_GENERATOR:-}" ] && command -v ninja >/dev/null; then
  export CMAKE_GENERATOR=Ninja
fi
cmake -S "$projet" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
