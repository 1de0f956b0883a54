#!/usr/bin/env bash
# Builds Tavo (Release) and starts it with the given project files, or the example project.
set -euo pipefail
args=()
for a in "$@"; do
  # Project files named relative to the caller's folder stay valid after the cd below.
  case "$a" in -*) args+=("$a") ;; *) args+=("$(realpath -m -- "$a")") ;; esac
done
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTAVO_TESTS=OFF -DTAVO_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target tavo
if [ ${#args[@]} -eq 0 ] && [ -f examples/rc-beam.inp ]; then
  args=(examples/rc-beam.inp)
fi
exec build/app/tavo "${args[@]}"
