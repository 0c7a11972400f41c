#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests and the demo need. Safe to run again.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6
    libcanberra-dev ccache
    libsnmp-dev snmpd snmp
    iproute2 util-linux
    libcups2-dev cups cups-client cups-bsd
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    xvfb xauth imagemagick
    prometheus python3-jsonschema
    python3-pyatspi at-spi2-core dbus
    scdoc file lintian desktop-file-utils appstream dunst libnotify-bin
    python3 ghostscript
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
# The packaged daemons must not hold the ports and folders the tests use.
$sudo systemctl disable --now snmpd cups cups-browsed prometheus >/dev/null 2>&1 || true
