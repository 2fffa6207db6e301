#!/usr/bin/env bash
# An installed copy keeps its data in $XDG_DATA_HOME/lumcraft8 (by default
# ~/.local/share/lumcraft8), made private on first use: run by an ordinary
# user, who cannot write to the programs' folder, and run by root, who can.
# Needs root to become the user `nobody`; skipped (77) otherwise.
# Usage: data_folder_as_user_test.sh BUILD_DIR EXAMPLE.abc
set -euo pipefail
build=$1
if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1; then
  echo "skipped: run as root with setpriv to test as the user nobody"
  exit 77
fi
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
chmod 755 "$root"
prefix=$root/usr
cmake --install "$build" --prefix "$prefix" >/dev/null
home=$root/home
mkdir -p "$home"
chown nobody "$home"

as_nobody() {
  setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups \
    env -i HOME="$home" PATH=/usr/bin:/bin "$@"
}

got=$(as_nobody "$prefix/bin/lumtool" datadir)
want=$home/.local/share/lumcraft8
[ "$got" = "$want" ] || { echo "data folder $got, not $want"; exit 1; }
[ "$(stat -c '%a %U' "$want")" = "700 nobody" ] || { echo "not private: $(stat -c '%a %U' "$want")"; exit 1; }

got=$(as_nobody XDG_DATA_HOME="$home/xdg" "$prefix/bin/lumtool" datadir)
[ "$got" = "$home/xdg/lumcraft8" ] || { echo "with XDG_DATA_HOME: $got"; exit 1; }

# Root, who may write anywhere, is kept out of the programs' folder too.
roothome=$root/roothome
got=$(env -i HOME="$roothome" PATH=/usr/bin:/bin "$prefix/bin/lumtool" datadir)
[ "$got" = "$roothome/.local/share/lumcraft8" ] || { echo "root's data folder is $got"; exit 1; }
[ "$(stat -c '%a %U' "$got")" = "700 root" ] || { echo "not private: $(stat -c '%a %U' "$got")"; exit 1; }

# The user's checks land there: compile into it and read the program back.
as_nobody "$prefix/bin/lumtool" compile "$2" --out-dir "$want" 2>/dev/null
as_nobody "$prefix/bin/lumtool" disasm "$want/cmpres8.dat" >/dev/null
[ -z "$(find "$prefix" -newer "$home" -type f)" ] || { echo "wrote into the install"; exit 1; }
echo "an ordinary user's data goes to $want"
