#!/usr/bin/env bash
# Runs every benchmark of a build once in a short run and prints its figures,
# so a benchmark that breaks or slows down tenfold is seen. Times are shown,
# never judged: the machine running the tests may be busy.
# Usage: scripts/run-benchmarks.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
[ -d "$build/bench" ] || { echo "no benchmarks built in $build (LUM_BUILD_BENCH=OFF)"; exit 0; }
count=0
for bench in $(find "$(realpath "$build")/bench" -maxdepth 2 -type f -executable -name '*_bench' | sort); do
  echo "-- $(basename "$bench")"
  # Each benchmark gets a folder of its own for what it writes.
  scratch=$(mktemp -d)
  if ! (cd "$scratch" && "$bench" --benchmark_min_time=0.01 --benchmark_color=false 2>&1 |
        grep -v -e '^\*\*\*WARNING' -e '^Running ' -e '^[0-9][0-9][0-9][0-9]-[0-9][0-9]-' -e '^Run on' -e '^CPU Caches' -e '^  L[0-9]' -e '^Load Average'); then
    rm -rf "$scratch"
    echo "benchmark $(basename "$bench") failed"
    exit 1
  fi
  rm -rf "$scratch"
  count=$((count + 1))
done
echo "$count benchmarks ran"
