#!/usr/bin/env bash
# Runs the test trees one after the other (inside the test command's Xvfb);
# fails if any of them failed. The second argument is the build against the
# other Qt version; the shipped build's suite runs last.
set -uo pipefail
racine="$1"
autre_qt="${2:-}"
echec=0
TIMEFORMAT='=== ... took %0R s'
if [ -d "$racine/build-fuzz" ]; then
  # Each short run lasts its fixed time on one core: two run side by side.
  echo "=== Fuzz targets (short runs) ==="
  time ctest --test-dir "$racine/build-fuzz" --output-on-failure -j2 || echec=1
fi
echo "=== Whole suite under AddressSanitizer, UndefinedBehaviorSanitizer, LeakSanitizer ==="
time ctest --test-dir "$racine/build-san" --output-on-failure -j2 || echec=1
if [ -n "$autre_qt" ]; then
  echo "=== Whole suite against the other Qt version ($(basename "$autre_qt")) ==="
  time ctest --test-dir "$autre_qt" --output-on-failure -j2 || echec=1
fi
echo "=== Whole suite ==="
time ctest --test-dir "$racine/build" --output-on-failure -j2 || echec=1
[ "$echec" -eq 0 ] || echo "ctest-tout: a suite above failed" >&2
exit $echec
