#!/bin/sh
# Runs the loaders' fuzz targets (libFuzzer, ASan, UBSan; see docs/fuzzing.md).
#
#   scripts/fuzz.sh <mesh|carte|nombres|all> <seconds>
#
# Builds build-fuzz with clang when needed, then runs each target for the
# given time over a copy of its corpus (fuzz/corpus/<target> is never
# written to). Exits non-zero on any finding; the crashing input is kept in
# build-fuzz/runs/<target>/ (crash-*, leak-*, timeout-*, oom-*).
set -eu

racine=$(cd "$(dirname "$0")/.." && pwd)
construction="$racine/build-fuzz"

usage() { echo "usage: $0 <mesh|carte|nombres|all> <seconds>" >&2; exit 2; }
[ $# -eq 2 ] || usage
case "$1" in
  mesh|carte|nombres) cibles=$1 ;;
  all) cibles="nombres mesh carte" ;;
  *) usage ;;
esac
case "$2" in
  ''|*[!0-9]*) usage ;;
esac
secondes=$2

if [ ! -f "$construction/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$racine/fuzz" -B "$construction" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
for c in $cibles; do
  cmake --build "$construction" --target "fuzz_$c" -j2
done

# A smaller quarantine keeps the heap warm: several times the executions per
# second, with use-after-free still caught over the last 16 MB freed.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:quarantine_size_mb=16:malloc_context_size=10"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$racine/fuzz/lsan.supp:print_suppressions=0"
export QT_LOGGING_RULES="*=false"

statut=0
for c in $cibles; do
  travail="$construction/runs/$c"
  rm -rf "$travail"
  mkdir -p "$travail/corpus"
  cp "$racine/fuzz/corpus/$c/." "$travail/corpus/" -R
  echo "== fuzz_$c: $secondes s over a copy of fuzz/corpus/$c"
  # -jobs=1 -workers=1 runs the fuzzer in one child process; its output goes
  # to fuzz-0.log in the working directory and is printed when it ends.
  if ! (cd "$travail" && nice -n 10 "$construction/fuzz_$c" \
        -max_total_time="$secondes" -dict="$racine/fuzz/dict/$c.dict" \
        -rss_limit_mb=2048 -timeout=10 -jobs=1 -workers=1 -print_final_stats=1 \
        -artifact_prefix="$travail/" "$travail/corpus"); then
    statut=1
    echo "fuzz_$c: FINDING (see $travail)" >&2
  fi
done
exit $statut
