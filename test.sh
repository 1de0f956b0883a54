#!/usr/bin/env bash
# Builds Tavo with AddressSanitizer and UBSan and runs every test headless, then a short fuzz run.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTAVO_SANITIZE=ON >/dev/null
cmake --build build-test -j"$jobs"

TAVO_WINDIR=$(mktemp -d)
export TAVO_WINDIR QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest_log=$(mktemp)
trap 'rm -rf "$TAVO_WINDIR" "$ctest_log"' EXIT

status=0
set +e
(cd build-test && ctest --output-on-failure -j"$jobs") 2>&1 | tee "$ctest_log"
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1
set -e

# Bounded fuzz runs of the file and number parsers.
if [ "${TAVO_SKIP_FUZZ:-0}" != "1" ]; then
  CXX=clang++ cmake -S . -B build-fuzz -DTAVO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build-fuzz -j"$jobs"
  for f in build-fuzz/tests/fuzz/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f")
    # Inputs as long as the files each parser meets; a whole project is the longest.
    case "$name" in
      fuzz_project) max_len=32768 ;;
      fuzz_numtext) max_len=64 ;;
      *) max_len=4096 ;;
    esac
    # The file readers also start from the shipped examples.
    seeds=("tests/fuzz/corpus/$name")
    case "$name" in fuzz_project|fuzz_ssfile) seeds+=(examples) ;; esac
    # New inputs go to a scratch folder; the committed seeds stay as they are.
    found=$(mktemp -d)
    echo "== $name"
    "$f" -max_total_time="${TAVO_FUZZ_SECONDS:-15}" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=0 "$found" "${seeds[@]}" 2>&1 | tail -n 2 || status=1
    rm -rf "$found"
  done
fi
# The test summary comes last, where CI reads it.
grep -E "tests passed|tests failed" "$ctest_log" | tail -n 1
[ $status -eq 0 ] || echo "test.sh: FAILED"
exit $status
