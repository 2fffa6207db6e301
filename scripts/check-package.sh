#!/usr/bin/env bash
# Builds the Debian package from a full build and checks what it holds: the
# programs, their menu entries (checked with desktop-file-validate), icons and
# manual page under /usr, and run-time dependencies found by dpkg-shlibdeps.
# Usage: scripts/check-package.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
rm -f "$build"/lumcraft8_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/lumcraft8_*.deb)
contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')

fail=0
expect() {
  if ! grep -qx "./usr/$1" <<<"$contents"; then
    echo "$deb lacks /usr/$1"
    fail=1
  fi
}
expect bin/lumtool
expect share/man/man1/lumtool.1.gz
expect share/lumcraft8/pictograms/index.txt
programs=()
for program in lumcraft8 lumsim8; do
  [ -x "$build/bin/$program" ] || continue
  programs+=("$program")
  expect "bin/$program"
  expect "share/applications/$program.desktop"
  expect "share/icons/hicolor/scalable/apps/$program.svg"
  for size in 16 22 24 32 48 64 128 256; do
    expect "share/icons/hicolor/${size}x${size}/apps/$program.png"
  done
done
if grep -v -e '^\./$' -e '^\./usr/' <<<"$contents"; then
  echo "$deb installs the files above outside /usr"
  fail=1
fi

depends=$(dpkg-deb --field "$deb" Depends)
grep -q 'libc6' <<<"$depends" || { echo "no libc6 among the dependencies: $depends"; fail=1; }
if [ ${#programs[@]} -gt 0 ] && ! grep -q 'libqt6widgets6' <<<"$depends"; then
  echo "no Qt among the dependencies: $depends"
  fail=1
fi

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb --extract "$deb" "$unpacked"
for program in "${programs[@]}"; do
  desktop-file-validate "$unpacked/usr/share/applications/$program.desktop" || fail=1
done
[ "$fail" = 0 ] || exit 1
echo "$(basename "$deb"): $(wc -l <<<"$contents") entries; depends: $depends"
