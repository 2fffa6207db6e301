#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUM_BUILD_TESTS=OFF -DLUM_BUILD_BENCH=OFF >/dev/null
cmake --build build
# Until the editor exists: compile the bundled example next to the programs.
./build/tools/lumtool/lumtool compile examples/welcome.abc --out-dir build
# Until the editor starts it: the emulator plays the program from its own
# folder, so put the compiled example there and start it.
cp build/cmpres8.dat build/emulator/window/cmpres8.dat
exec ./build/emulator/window/lumsim8
