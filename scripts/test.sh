#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite inside its
# own X server (Xvfb, Mesa's software OpenGL), so it needs no display:
#   1. the fuzz targets, 30 s each over their corpus (build-fuzz/, clang);
#   2. the whole suite built with ASan, UBSan and LSan (build-san/);
#   3. the whole suite built against the other Qt version (build-qt5/ or
#      build-qt6/, without the benchmarks);
#   4. the whole suite as shipped, with the played minute (build/), last.
set -euo pipefail
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$racine/scripts/install-deps.sh"

# The Qt version the program is built against by default (CMakeLists.txt),
# and the other one.
qt_defaut="$(sed -n 's/^set(VORLANE_QT \([56]\) CACHE.*/\1/p' "$racine/CMakeLists.txt")"
qt_autre=$(( qt_defaut == 5 ? 6 : 5 ))

# The shipped build keeps its debug information; the trees built only to run
# the suite keep line tables alone (-g1: sanitizer and crash traces still name
# files, lines and inlined frames), which compile faster.
lignes_seules=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")
# Each step says what it built and what it cost (wall, then CPU seconds).
TIMEFORMAT='=== ... took %0R s (CPU %0U s user, %0S s system)'
echo "=== Building build/ ==="
time bash "$racine/scripts/build.sh" -DVORLANE_QT="$qt_defaut"
echo "=== Building build-san/ ==="
time VORLANE_BUILD_DIR="$racine/build-san" bash "$racine/scripts/build.sh" \
  -DVORLANE_QT="$qt_defaut" -DVORLANE_SANITIZE=ON -DVORLANE_BENCH=OFF "${lignes_seules[@]}"
echo "=== Building build-qt$qt_autre/ ==="
time VORLANE_BUILD_DIR="$racine/build-qt$qt_autre" bash "$racine/scripts/build.sh" \
  -DVORLANE_QT="$qt_autre" -DVORLANE_BENCH=OFF "${lignes_seules[@]}"
if [ -f "$racine/fuzz/CMakeLists.txt" ]; then
  echo "=== Building build-fuzz/ ==="
  time CC=clang CXX=clang++ VORLANE_PROJECT_DIR="$racine/fuzz" VORLANE_BUILD_DIR="$racine/build-fuzz" \
    bash "$racine/scripts/build.sh" -DVORLANE_QT="$qt_defaut" "${lignes_seules[@]}"
fi

unset DISPLAY
export LIBGL_ALWAYS_SOFTWARE=1
export XDG_RUNTIME_DIR="$(mktemp -d)"
chmod 700 "$XDG_RUNTIME_DIR"
exec xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" \
  bash "$racine/scripts/ctest-tout.sh" "$racine" "$racine/build-qt$qt_autre" </dev/null
