#!/usr/bin/env bash
# What a desktop makes of the installed tree: the documents' file type claims
# only LumCraft8 documents, every program tells its version without a
# display, and every program's manual page reads without a warning.
# Usage: desktop_integration_test.sh BUILD_DIR EXAMPLE.abc VERSION
set -euo pipefail
build=$1
example=$(realpath "$2")
version=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
programs=(lumtool)
for program in lumcraft8 lumsim8; do
  [ -x "$build/bin/$program" ] && programs+=("$program")
done

# The window programs answer before they would open a window: with no
# display to open, they would fail.
for program in "${programs[@]}"; do
  got=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$prefix/bin/$program" --version 2>&1) ||
    { echo "$program --version fails: $got"; fail=1; continue; }
  [ "$got" = "$program $version" ] || { echo "$program --version says '$got', not '$program $version'"; fail=1; }
done

for program in "${programs[@]}"; do
  page="$prefix/share/man/man1/$program.1.gz"
  [ -s "$page" ] || { echo "no manual page for $program"; fail=1; continue; }
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "$program's manual page: $warnings"; fail=1; }
done

if [ -x "$build/bin/lumcraft8" ]; then
  # The system's types and ours, and nothing of the user's or the machine's.
  mime="$prefix/share/mime"
  cp /usr/share/mime/packages/freedesktop.org.xml "$mime/packages/"
  update-mime-database "$mime" >/dev/null 2>"$prefix/mime.log" || { cat "$prefix/mime.log"; exit 1; }
  desktop() { XDG_DATA_HOME="$prefix/empty" XDG_CONFIG_HOME="$prefix/empty" \
    XDG_DATA_DIRS="$prefix/share" "$@"; }
  mkdir "$prefix/files"
  cd "$prefix/files"
  cp "$example" ours.abc
  cp "$example" ours-unnamed
  tr -d ' \n' <"$example" >ours-compact.abc
  printf 'X:1\nT:Speed the Plough\nM:4/4\nL:1/8\nK:G\nGABc dedB|dedB dedB|\n' >tune.abc
  printf '{\n "format": "another-format",\n "version": 1\n}\n' >other-json.abc
  printf '{"name": "lumcraft8-source"}\n' >names-us.abc
  printf '{\n "format": "another-format"\n}\n' >other.json
  # file, type it must have
  expected=(
    "ours.abc application/x-lumcraft8-source"
    "ours-unnamed application/x-lumcraft8-source"
    "ours-compact.abc application/x-lumcraft8-source"
    "tune.abc text/vnd.abc"
    "other-json.abc text/vnd.abc"
    "names-us.abc text/vnd.abc"
    "other.json application/json"
  )
  for row in "${expected[@]}"; do
    read -r file want <<<"$row"
    got=$(desktop gio info -a standard::content-type "$file" | sed -n 's/.*standard::content-type: //p')
    [ "$got" = "$want" ] || { echo "gio takes $file for '$got', not $want"; fail=1; }
    # xdg-mime asks gio under a GNOME desktop.
    got=$(XDG_CURRENT_DESKTOP=GNOME desktop xdg-mime query filetype "$file")
    [ "$got" = "$want" ] || { echo "xdg-mime takes $file for '$got', not $want"; fail=1; }
  done
fi
[ "$fail" = 0 ] || exit 1
echo "file types, versions and manual pages as a desktop sees them"
