#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests and the benchmarks need.
# Idempotent and quick when everything is present: apt-get runs only for what is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  # desktop program
  qt6-base-dev qt6-base-dev-tools libgl-dev fonts-font-awesome
  fonts-noto-cjk  # Japanese (and Chinese, Korean) text in the window
  # image engine
  libmagick++-6.q16-dev librsvg2-dev libcairo2-dev libtag1-dev libheif-dev libavif-dev liblcms2-dev
  libseccomp-dev  # the picture decoder's system-call filter
  bubblewrap      # and the sandbox it runs in where the kernel allows it
  libglib2.0-dev shared-mime-info hicolor-icon-theme adwaita-icon-theme
  # library
  libsqlcipher-dev sqlcipher zlib1g-dev
  # generation: the companion files' XML
  libxml2-dev
  libboost1.74-dev libboost-serialization1.74-dev libboost-iostreams1.74-dev
  libboost-regex1.74-dev libboost-filesystem1.74-dev libboost-system1.74-dev
  # services
  nlohmann-json3-dev libcurl4-openssl-dev openssl python3
  # command-line front end
  libcli11-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
  imagemagick librsvg2-bin jq libavif-bin libheif-examples desktop-file-utils
  icnsutils  # icns2png reads the Apple icon files back
  optipng    # the lean-files benchmark compares every preset with its optimised copy
  chromium   # the web set is checked as an installable app by a headless browser
  # packaging (lintian checks the built package)
  dpkg-dev fakeroot file lintian
  # developer checks: function sizes (scripts/function_sizes.sh)
  clang-tidy
)

missing=()
for p in "${PACKAGES[@]}"; do
  # no pipe into grep -q: under pipefail an early exit of the reader could fail the writer
  [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = "install ok installed" ] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
