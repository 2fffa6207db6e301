#!/usr/bin/env bash
# Builds the Debian package from a full build and checks what it holds: the
# programs, their menu entries (checked with desktop-file-validate), icons,
# the documents' file type (checked with xmllint and shared-mime-info's
# update-mime-database), the editor's AppStream description (checked with
# appstreamcli), manual pages, licence and changelog under /usr, and
# run-time dependencies found by dpkg-shlibdeps; then lintian, Debian's own
# checker, must find no error and no warning.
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
expect share/doc/lumcraft8/copyright
expect share/doc/lumcraft8/changelog.gz
expect share/lumcraft8/pictograms/index.txt
expect share/lumcraft8/installed
expect lib/systemd/system/lumcraft8-schedule.service
expect share/doc/lumcraft8/examples/schedule/schedule.toml
programs=()
for program in lumcraft8 lumsim8; do
  [ -x "$build/bin/$program" ] || continue
  programs+=("$program")
  expect "bin/$program"
  expect "share/applications/$program.desktop"
  expect "share/man/man1/$program.1.gz"
  expect "share/icons/hicolor/scalable/apps/$program.svg"
  for size in 16 22 24 32 48 64 128 256; do
    expect "share/icons/hicolor/${size}x${size}/apps/$program.png"
  done
done
if [ -x "$build/bin/lumcraft8" ]; then
  expect share/mime/packages/lumcraft8.xml
  expect share/metainfo/io.github.lumcraft8.lumcraft8.metainfo.xml
  expect share/icons/hicolor/scalable/mimetypes/application-x-lumcraft8-source.svg
  for size in 16 22 24 32 48 64 128 256; do
    expect "share/icons/hicolor/${size}x${size}/mimetypes/application-x-lumcraft8-source.png"
  done
fi
if grep -v -e '^\./$' -e '^\./usr/' <<<"$contents"; then
  echo "$deb installs the files above outside /usr"
  fail=1
fi

# A summary line and a paragraph, nothing of a CMake list in them.
description=$(dpkg-deb --field "$deb" Description)
if [ "$(wc -l <<<"$description")" -lt 2 ] || grep -q ';' <<<"$description"; then
  printf 'the Description is not a summary and a paragraph:\n%s\n' "$description"
  fail=1
fi
for field in Section Priority Maintainer; do
  [ -n "$(dpkg-deb --field "$deb" "$field")" ] || { echo "no $field"; fail=1; }
done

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
# The packaged programs keep their data in the user's data folder, even when
# run by root, who may write to /usr/bin.
got=$(env -i HOME="$unpacked/home" "$unpacked/usr/bin/lumtool" datadir)
if [ "$got" != "$unpacked/home/.local/share/lumcraft8" ]; then
  echo "the packaged lumtool's data folder is $got"
  fail=1
fi
mimetype=$unpacked/usr/share/mime/packages/lumcraft8.xml
if [ -f "$mimetype" ]; then
  # Well-formed, in shared-mime-info's namespace, naming the type, the glob
  # and the content test; then the database built from it alone says
  # nothing against it.
  xmllint --noout "$mimetype" || fail=1
  type="/*[local-name()='mime-info' and namespace-uri()='http://www.freedesktop.org/standards/shared-mime-info']/*[local-name()='mime-type'][@type='application/x-lumcraft8-source']"
  for path in "$type" "$type/*[local-name()='glob'][@pattern='*.abc']" \
    "$type/*[local-name()='magic']//*[local-name()='match'][contains(@value, '\"lumcraft8-source\"')]"; do
    found=$(xmllint --xpath "count($path)" "$mimetype")
    [ "$found" != 0 ] || { echo "$mimetype lacks $path"; fail=1; }
  done
  mkdir -p "$unpacked/check-mime/packages"
  cp "$mimetype" "$unpacked/check-mime/packages/"
  if ! update-mime-database "$unpacked/check-mime" >/dev/null 2>"$unpacked/mime.log" ||
     grep -qi -e error -e warning -e fail "$unpacked/mime.log"; then
    cat "$unpacked/mime.log"
    echo "update-mime-database refuses $mimetype"
    fail=1
  fi
fi
metainfo=$unpacked/usr/share/metainfo/io.github.lumcraft8.lumcraft8.metainfo.xml
if [ -f "$metainfo" ]; then
  appstreamcli validate --no-net --pedantic "$metainfo" || fail=1
  version=$(dpkg-deb --field "$deb" Version)
  found=$(xmllint --xpath "count(//releases/release[@version='$version'])" "$metainfo")
  [ "$found" = 1 ] || { echo "$metainfo names no release $version"; fail=1; }
fi

# Debian's checker: any error or warning fails the stage.
lintian --fail-on error,warning "$deb" || fail=1

[ "$fail" = 0 ] || exit 1
echo "$(basename "$deb"): $(wc -l <<<"$contents") entries; depends: $depends"
