#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUM_BUILD_TESTS=OFF -DLUM_BUILD_BENCH=OFF >/dev/null
cmake --build build
# Until the editor exists: compile the bundled example into the data folder
# (the programs' own folder, build/bin) and start the emulator playing it.
./build/bin/lumtool compile examples/welcome.abc --out-dir build/bin
exec ./build/bin/lumsim8
