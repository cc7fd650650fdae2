#!/bin/sh
# Builds a benchmark set of real photographs in DEST (default: ./bench-photos):
# the large JPEG wallpapers (about 9 to 20 megapixels, camera and rendered
# pictures) shipped in three Debian packages, copied COPIES times (default 5)
# under distinct names, so that a folder holds dozens of big photos as a
# collector's original folder would. Downloads the packages with apt-get and
# unpacks them with dpkg -x; nothing is installed.
# Usage: bench/make-photos.sh [DEST [COPIES]]
set -eu
# apt_get, apt_get_user: wait while another installation holds apt's lock.
. "$(cd "$(dirname "$0")" && pwd)/../scripts/apt.sh"
dest=${1:-bench-photos}
copies=${2:-5}
packages="plasma-workspace-wallpapers lomiri-wallpapers-20.04 ukui-wallpapers"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
cd "$work"
# apt-get download needs no root; only a missing package list needs an update.
if ! apt_get_user download $packages >/dev/null 2>&1; then
  apt_get update -qq
  apt_get_user download $packages >/dev/null
fi
for deb in *.deb; do dpkg -x "$deb" x; done
find x -iname '*.jpg' -size +1M | sort > list
[ -s list ] || { echo "no photos found in: $packages" >&2; exit 1; }
i=0
for r in $(seq 1 "$copies"); do
  while read -r f; do
    i=$((i + 1))
    cp "$f" "$dest/$(printf 'photo%03d.jpg' "$i")"
  done < list
done
echo "$i photos in $dest"
