#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test, stage by stage:
#   format   every source file follows .clang-format, every target
#            includes only headers of what it links (scripts/check-includes.py),
#            and the English translation holds every window text, finished,
#            and no text the windows no longer have
#   unit     the whole suite (with the installed tree and its menu entries) and
#            every benchmark once in a short run, its figures printed
#   package  the Debian package's contents
#   asan     the whole suite again, windows included, under AddressSanitizer
#            and UndefinedBehaviorSanitizer
#   tsan     every test binary that starts a thread (the worker, the serial
#            port, the link and its transfers, lumtool's upload, clock and
#            virtual sign, the sign service and its MQTT bridge, the
#            recovery copies, the live preview and the windows over them)
#            under ThreadSanitizer
#   fuzz     each fuzz target for a bounded time (LUM_FUZZ_SECONDS, default 30:
#            a smoke run on the kept corpus and seeds; set it higher to search),
#            as many at once as there are processors
# Usage: scripts/test.sh [STAGE ...]   (all stages when none is named)
#
# Time: the whole command is meant to take well under 30 minutes on a fresh
# machine with 2 processors and no compiler cache; what it builds is chosen
# for that, without leaving out a test or lowering what a stage checks:
#   - Every build keeps only line tables as debug information
#     (LUM_LINE_TABLES_ONLY: stack traces of sanitizers and debuggers keep
#     function, file and line; only the descriptions of variables go). GCC
#     compiles a fifth faster with it (-O2 libraries and -O0 tests alike),
#     clang at -O2 (tsan, fuzz) a tenth; clang at -O0 (asan) gains little,
#     but its objects shrink by a fifth.
#   - Every build links with lld (LUM_LLD): a quarter of GNU ld's processor
#     time for a test binary with Qt.
#   - The fuzz stage builds only the fuzz targets (target lum_fuzzers): lumtool
#     and the libraries no reader needs are built with clang by the tsan
#     stage. The fuzz targets keep a build of their own at -O2: built inside
#     the -O0 asan build they would run several times fewer inputs in their
#     seconds, and the coverage instrumentation would slow every asan test.
#   - The widget tests' shared main is test code (-O0, precompiled header).
#   - ccache is used where it is installed (not on a fresh machine).
set -euo pipefail
cd "$(dirname "$0")/.."

all_stages=(format unit package asan tsan fuzz)
stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=("${all_stages[@]}")
for stage in "${stages[@]}"; do
  if ! printf '%s\n' "${all_stages[@]}" | grep -qx -- "$stage"; then
    echo "usage: scripts/test.sh [${all_stages[*]}]" >&2
    exit 2
  fi
done

bash scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# What every build of the test command shares: line tables only for debug
# information and lld to link (see the header), and the compiler cache
# where one is installed (a fresh machine has none and builds from nothing).
build_options=(-G Ninja -DLUM_WERROR=ON -DLUM_LINE_TABLES_ONLY=ON -DLUM_LLD=ON)
if command -v ccache >/dev/null; then
  build_options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

configure_main() {
  cmake -S . -B build "${build_options[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUM_BUILD_GUI=ON -DLUM_BUILD_TESTS=ON -DLUM_BUILD_BENCH=ON >/dev/null
  cmake --build build -j "$jobs"
}

stage_format() {
  git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
  echo "every source file follows .clang-format"
  python3 scripts/check-includes.py
  check_translations
}

# lupdate over the sources into a scratch copy must change nothing, and every
# entry must be translated.
check_translations() {
  local scratch
  scratch=$(mktemp -d)
  cp translations/lumcraft8_en.ts "$scratch/"
  bash scripts/update-translations.sh "$scratch/lumcraft8_en.ts"
  if ! cmp -s translations/lumcraft8_en.ts "$scratch/lumcraft8_en.ts"; then
    diff -u translations/lumcraft8_en.ts "$scratch/lumcraft8_en.ts" | head -40
    echo "translations/lumcraft8_en.ts is not up to date: run scripts/update-translations.sh" >&2
    rm -rf "$scratch"
    return 1
  fi
  rm -rf "$scratch"
  if grep -nE 'type="(unfinished|obsolete|vanished)"' translations/lumcraft8_en.ts; then
    echo "translations/lumcraft8_en.ts has unfinished or obsolete entries" >&2
    return 1
  fi
  echo "the English translation is complete and up to date"
}

stage_unit() {
  configure_main
  ctest --test-dir build --output-on-failure -j "$jobs"
  bash scripts/run-benchmarks.sh build
}

stage_package() {
  configure_main
  bash scripts/check-package.sh build
}

# The sanitizer builds use clang: it compiles the tests in about half the time
# GCC takes, and the plain build already checks that GCC takes the code.
stage_asan() {
  cmake -S . -B build-asan "${build_options[@]}" -DCMAKE_BUILD_TYPE=Debug -DLUM_SANITIZE=ON \
    -DCMAKE_CXX_COMPILER=clang++ -DLUM_BUILD_GUI=ON -DLUM_BUILD_BENCH=OFF >/dev/null
  cmake --build build-asan -j "$jobs" --target lum_tests
  # The installed tree is checked once, from the main build.
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp print_suppressions=0" \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -E '^install_'
}

# Every test binary that starts a thread of ours, and no other: the worker
# itself, the port's events, transfers (plain, from the link window, from
# lumtool), the recovery copy writer and the live preview (model, strip,
# editor). Left out: the tests whose only other thread is a helper that
# opens or reads a FIFO and shares nothing else (fileio, image editor
# window), or Qt's own folder reader (qtui).
stage_tsan() {
  local threaded=(worker_tests serial_tests link_tests lumtool_tests sign_service_tests
    recovery_tests preview_tests preview_window_tests link_window_tests editor_window_tests
    service_http_tests service_mqtt_tests)
  cmake -S . -B build-tsan "${build_options[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUM_TSAN=ON \
    -DCMAKE_CXX_COMPILER=clang++ -DLUM_BUILD_GUI=ON -DLUM_BUILD_BENCH=OFF >/dev/null
  cmake --build build-tsan -j "$jobs" --target "${threaded[@]}" lumtool
  local name
  for name in "${threaded[@]}"; do
    echo "-- $name"
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp" \
      "$(find build-tsan/tests -type f -executable -name "$name")" --gtest_brief=1
  done
}

# Runs one fuzz target for LUM_FUZZ_SECONDS on its corpus and seeds; its
# log and, on failure, the input that broke it stay in build-fuzz/.
fuzz_one() {
  local target=$1 seconds=$2
  local name corpus seeds
  name=$(basename "$target")
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  seeds=fuzz/$(basename "$(dirname "$target")")/seeds
  [ -d "$seeds" ] || seeds=
  if "$target" -max_total_time="$seconds" -artifact_prefix="build-fuzz/$name-" \
    "$corpus" $seeds >"build-fuzz/$name.log" 2>&1; then
    echo "$name: $(tail -n 1 "build-fuzz/$name.log")"
  else
    tail -n 60 "build-fuzz/$name.log"
    echo "$name failed; the input that broke it is in build-fuzz/"
    touch "build-fuzz/$name.failed"
  fi
}

stage_fuzz() {
  cmake -S . -B build-fuzz "${build_options[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUM_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++ -DLUM_BUILD_GUI=OFF -DLUM_BUILD_TESTS=OFF -DLUM_BUILD_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs" --target lum_fuzzers
  local seconds=${LUM_FUZZ_SECONDS:-30}
  local target
  rm -f build-fuzz/*.failed
  # Each fuzzer runs on one processor, so they run side by side.
  for target in $(find build-fuzz/fuzz -maxdepth 2 -type f -executable -name 'fuzz_*' | sort); do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
      wait -n || true
    done
    fuzz_one "$target" "$seconds" &
  done
  wait
  if compgen -G 'build-fuzz/*.failed' >/dev/null; then
    return 1
  fi
  echo "fuzz targets passed"
}

timings=()
for stage in "${stages[@]}"; do
  echo "== $stage"
  started=$SECONDS
  "stage_$stage"
  timings+=("$(printf '%-8s %5d s' "$stage" $((SECONDS - started)))")
done
echo "== time per stage"
printf '%s\n' "${timings[@]}"
