#!/usr/bin/env bash
# THE benchmark of Triptona: measures our operations side by side with peer
# tools (libjpeg-turbo's djpeg, ImageMagick, libvips) in one run and prints one
# table row per measurement, with the ratio ours / peer.
#
# Installs what it needs, builds Release into build/bench, makes the photo set
# once into bench-photos/ (bench/make-photos.sh downloads Debian's wallpaper
# packages; TRIPTONA_MAKE_PHOTOS overrides the script's path),
# then sources every bench/rows/*.sh in name order. Rows use the functions of
# bench/lib.sh and the variables bench_bin (our programs) and photos.
# BENCH_RUNS sets the number of alternating runs per row (default 5);
# BENCH_ROWS picks rows by a name pattern (e.g. BENCH_ROWS=20-compose).
set -euo pipefail
export LC_ALL=C # decimal points in the clock and the table
cd "$(dirname "$0")/.."

scripts/install-deps.sh bench
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRIPTONA_BUILD_TESTS=OFF \
  -DTRIPTONA_BENCH=ON >/dev/null
cmake --build build/bench -j2 >/dev/null
bench_bin=$PWD/build/bench/bin

photos=$PWD/bench-photos
if [ ! -f "$photos/.complete" ]; then
  sh "${TRIPTONA_MAKE_PHOTOS:-bench/make-photos.sh}" "$photos"
  touch "$photos/.complete"
fi

. bench/lib.sh
echo "Triptona benchmark: $(ls "$photos"/*.jpg | wc -l) photos, $BENCH_RUNS runs per row, medians"
bench_header
for row in bench/rows/${BENCH_ROWS:-*}.sh; do
  . "$row"
done
