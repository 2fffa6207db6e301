#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the whole suite (with
# the installed tree and its menu entries), the Debian package's contents, the
# core tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and
# each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== format"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
echo "every source file follows .clang-format"

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUM_BUILD_GUI=ON -DLUM_BUILD_TESTS=ON -DLUM_BUILD_BENCH=ON -DLUM_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== package"
bash scripts/check-package.sh build

echo "== core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUM_SANITIZE=ON \
  -DLUM_BUILD_GUI=OFF -DLUM_BUILD_BENCH=OFF -DLUM_WERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -E '^install_'

echo "== fuzz targets"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUM_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DLUM_BUILD_GUI=OFF -DLUM_BUILD_TESTS=OFF -DLUM_BUILD_BENCH=OFF -DLUM_WERROR=ON >/dev/null
cmake --build build-fuzz -j "$jobs"
fuzz_seconds=${LUM_FUZZ_SECONDS:-60}
for target in $(find build-fuzz/fuzz -maxdepth 2 -type f -executable -name 'fuzz_*' | sort); do
  name=$(basename "$target")
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  seeds=fuzz/$(basename "$(dirname "$target")")/seeds
  [ -d "$seeds" ] || seeds=
  log=build-fuzz/$name.log
  if "$target" -max_total_time="$fuzz_seconds" -artifact_prefix=build-fuzz/ "$corpus" $seeds >"$log" 2>&1; then
    echo "$name: $(tail -n 1 "$log")"
  else
    tail -n 60 "$log"
    echo "$name failed; the input that broke it is in build-fuzz/"
    exit 1
  fi
done
echo "fuzz targets passed"
