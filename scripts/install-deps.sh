#!/usr/bin/env bash
# Installs what building and testing need, from Debian 12's packages.
# Does nothing when everything is there already.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-translations-l10n nlohmann-json3-dev libpng-dev libgif-dev
  zlib1g-dev # compressed SVG drawings (SVGZ), unpacked before they are made safe; the HTTP API's answers
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev git
  lld # the test command's linker, several times faster than GNU ld
  imagemagick # a second BMP reader for the image editor's files
  qt6-svg-dev # SVG images opened in the image editor, through Qt's image readers
  qt6-l10n-tools qt6-tools-dev # lupdate and lrelease: the windows' English translation
  fonts-dejavu-core # the fonts the tests of text as a picture draw with
  desktop-file-utils dpkg-dev file
  python3 # the check that each target links what it includes
  xvfb openbox xdotool # the editor's keyboard under a real window manager
  # the documents' file type: its database, its check, a desktop's view of it
  shared-mime-info libxml2-utils xdg-utils libglib2.0-bin
  libsqlite3-dev libssl-dev # the sign service's state, and the SHA-256 of its programs
  lintian appstream # the package's checks: Debian's checker, the software centres' metadata
  libtomlplusplus-dev # schedule files (TOML), read with the place of each fault
  libcpp-httplib-dev # the sign service's HTTP API and page
  libmosquitto-dev mosquitto mosquitto-clients # its MQTT bridge, and a real broker for its tests
  chromium chromium-driver # a real browser that drives the service's page in its tests
  wrk # the load of many HTTP clients at once, for the service's benchmark
)

if dpkg-query -W -f='${Status}\n' "${packages[@]}" 2>/dev/null | grep -qv 'install ok installed' ||
   ! dpkg-query -W "${packages[@]}" >/dev/null 2>&1; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${packages[@]}"
fi
