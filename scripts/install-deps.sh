#!/usr/bin/env bash
# Installs the Debian packages that are missing, quietly and only once.
# Usage: scripts/install-deps.sh [run|test|bench|fuzz|package|screenshot|windows]...
set -euo pipefail

base=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-translations-l10n qt6-tools-dev qt6-l10n-tools
      libjpeg62-turbo-dev liblcms2-dev libexiv2-dev libtiff-dev libheif-dev fontconfig fonts-dejavu-core)
declare -A extra=(
  [run]="xvfb xauth"
  [test]="googletest libgtest-dev dpkg-dev desktop-file-utils appstream clang-format libimage-exiftool-perl"
  [bench]="libjpeg-turbo-progs heif-thumbnailer libheif-examples imagemagick libvips-tools butteraugli time xvfb xauth xdotool"
  [fuzz]="clang libclang-rt-14-dev"
  [package]="dpkg-dev"
  [screenshot]="xvfb xauth imagemagick"
  [windows]="g++-mingw-w64-x86-64-posix nasm wine64 fonts-wine dpkg-dev zip unzip xvfb xauth imagemagick xdotool libqt6core6 libjpeg62-turbo liblcms2-2 libexiv2-27 libexpat1 zlib1g libtiff6 libde265-0 libheif1 libheif-examples libimage-exiftool-perl"
)

wanted=("${base[@]}")
for kind in "$@"; do
  for p in ${extra[$kind]:-}; do wanted+=("$p"); done
done

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
# Waits while another package installation holds the package manager's lock.
. "$(dirname "$0")/apt.sh"
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
