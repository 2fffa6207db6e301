#!/usr/bin/env bash
# `cmake --install` puts the programs, their menu entries, icons and manual
# page in place, and the installed lumtool runs from there.
# Usage: install_tree_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
expect() {
  if [ ! -s "$prefix/$1" ]; then
    echo "missing from the installed tree: $1"
    fail=1
  fi
}
expect bin/lumtool
expect share/man/man1/lumtool.1.gz
for program in lumcraft8 lumsim8; do
  [ -x "$build/bin/$program" ] || continue
  expect "bin/$program"
  expect "share/applications/$program.desktop"
  expect "share/icons/hicolor/scalable/apps/$program.svg"
  for size in 16 22 24 32 48 64 128 256; do
    expect "share/icons/hicolor/${size}x${size}/apps/$program.png"
  done
  desktop-file-validate "$prefix/share/applications/$program.desktop"
done
expect share/lumcraft8/pictograms/index.txt
expect share/lumcraft8/pictograms/coffee_cup.bmp
[ "$fail" = 0 ] || exit 1

# The manual page reads as one.
gzip -dc "$prefix/share/man/man1/lumtool.1.gz" | grep -q '^\.TH LUMTOOL 1'

# A user who may write to the programs' folder keeps the data beside them.
"$prefix/bin/lumtool" --help >/dev/null
got=$(env -u LUMCRAFT8_DATA_DIR "$prefix/bin/lumtool" datadir)
if [ "$got" != "$prefix/bin" ]; then
  echo "the data folder of a writable install is $got, not $prefix/bin"
  exit 1
fi
echo "installed tree complete"
