#!/usr/bin/env bash
# `cmake --install` puts the programs, their menu entries, icons, the
# documents' file type and the manual page in place, and the installed
# lumtool runs from there.
# Usage: install_tree_test.sh BUILD_DIR EXAMPLE.abc
set -euo pipefail
build=$1
example=$2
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
if [ -x "$build/bin/lumcraft8" ]; then
  expect share/mime/packages/lumcraft8.xml
  expect share/icons/hicolor/scalable/mimetypes/application-x-lumcraft8-source.svg
  for size in 16 22 24 32 48 64 128 256; do
    expect "share/icons/hicolor/${size}x${size}/mimetypes/application-x-lumcraft8-source.png"
  done
fi
expect lib/systemd/system/lumcraft8-schedule.service
expect share/doc/lumcraft8/examples/schedule/schedule.toml
expect share/doc/lumcraft8/examples/schedule/fields.json
expect share/lumcraft8/pictograms/index.txt
expect share/lumcraft8/pictograms/coffee_cup.bmp
[ "$fail" = 0 ] || exit 1

if [ -x "$build/bin/lumcraft8" ]; then
  # The file type: shared-mime-info accepts the description (it says why
  # when it does not), and a desktop finds the type of a source document by
  # its name and by its content, and the editor as its program.
  mime="$prefix/share/mime"
  cp /usr/share/mime/packages/freedesktop.org.xml "$mime/packages/"
  update-mime-database "$mime" >/dev/null 2>"$prefix/mime.log" || { cat "$prefix/mime.log"; exit 1; }
  if grep -qi -e error -e warning -e fail -e unknown "$prefix/mime.log"; then
    cat "$prefix/mime.log"
    exit 1
  fi
  [ -s "$mime/application/x-lumcraft8-source.xml" ] || { echo "no type in $mime"; exit 1; }
  update-desktop-database "$prefix/share/applications"
  cp "$example" "$prefix/named.abc"
  cp "$example" "$prefix/message"  # no name to go by: the content decides
  printf '{\n "format": "another-format"\n}\n' >"$prefix/other"
  # Only the installed tree counts, not the user's or the system's.
  desktop() { XDG_DATA_HOME="$prefix/empty" XDG_CONFIG_HOME="$prefix/empty" \
    XDG_DATA_DIRS="$prefix/share" "$@"; }
  filetype() { desktop gio info -a standard::content-type "$1" | sed -n 's/.*standard::content-type: //p'; }
  for file in named.abc message; do
    got=$(filetype "$prefix/$file")
    [ "$got" = application/x-lumcraft8-source ] || { echo "$file is taken for $got"; exit 1; }
  done
  got=$(filetype "$prefix/other")
  [ "$got" != application/x-lumcraft8-source ] || { echo "another program's JSON is claimed"; exit 1; }
  # xdg-mime asks gio under a GNOME desktop.
  got=$(XDG_CURRENT_DESKTOP=GNOME desktop xdg-mime query filetype "$example")
  [ "$got" = application/x-lumcraft8-source ] || { echo "$example is taken for $got"; exit 1; }
  got=$(desktop xdg-mime query default application/x-lumcraft8-source)
  [ "$got" = lumcraft8.desktop ] || { echo "the documents open in '$got'"; exit 1; }
fi

# The manual page reads as one.
gzip -dc "$prefix/share/man/man1/lumtool.1.gz" | grep -q '^\.TH LUMTOOL 1'

# An installed copy keeps its data in the user's data folder even when its
# user may write to the programs' folder (root, or a prefix of one's own).
expect share/lumcraft8/installed
touch "$prefix/started"
"$prefix/bin/lumtool" --help >/dev/null
home=$prefix/home
got=$(env -u LUMCRAFT8_DATA_DIR -u XDG_DATA_HOME HOME="$home" "$prefix/bin/lumtool" datadir)
if [ "$got" != "$home/.local/share/lumcraft8" ]; then
  echo "the data folder of a writable install is $got, not $home/.local/share/lumcraft8"
  exit 1
fi
[ "$(stat -c '%a' "$got")" = 700 ] || { echo "not private: $(stat -c '%a' "$got")"; exit 1; }
got=$(LUMCRAFT8_DATA_DIR="$prefix/chosen" "$prefix/bin/lumtool" datadir)
[ "$got" = "$prefix/chosen" ] || { echo "LUMCRAFT8_DATA_DIR gives $got"; exit 1; }
# The build tree's programs keep theirs beside them, as the README says.
got=$(env -u LUMCRAFT8_DATA_DIR "$build/bin/lumtool" datadir)
[ "$got" = "$(cd "$build/bin" && pwd -P)" ] || { echo "the build tree's data folder is $got"; exit 1; }
[ -z "$(find "$prefix/bin" -newer "$prefix/started")" ] ||
  { echo "wrote into the programs' folder"; exit 1; }
echo "installed tree complete"
