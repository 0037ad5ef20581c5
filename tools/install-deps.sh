#!/bin/sh
# Installs the Debian packages the build and the tests need (only missing ones).
set -eu
packages="cmake make g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev fonts-vlgothic
  fonts-ipaexfont-gothic fonts-noto-cjk
  qt6-translations-l10n
  libgtest-dev googletest libbenchmark-dev libicu-dev
  clang libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev file lintian man-db librsvg2-bin
  weston qt6-wayland
  parallel hyperfine"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo apt-get install -y -qq --no-install-recommends $missing
