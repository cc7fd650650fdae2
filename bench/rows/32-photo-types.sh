# Row 32, thumbnails of phone photos: four 12-megapixel pictures (4032 x 3024,
# as a phone takes them, cut from photos of the set) as JPEG (quality 92) and
# as HEIC (heif-enc quality 80, once with a 320-pixel thumbnail embedded as
# phones store it, once without), each folder made into thumbnails of at most
# 200 x 200 pixels with:
#   ours  triptona-cli thumbs DIR --size 200 --out OUT (thumbnail cache off)
#   peer  heif-thumbnailer -s 200 FILE OUT.png, once per file (libheif's own
#         thumbnailer, which also takes the embedded thumbnail when it is
#         large enough)
# Target: a HEIC's thumbnail within twice the time of a JPEG's (the first
# row's ratio at most 2.0).
#
# Sourced by bench/bench.sh. Runs alone too (bash bench/rows/32-photo-types.sh):
# then TRIPTONA_BIN names the folder holding triptona-cli (default
# build/release/bin) and BENCH_PHOTOS the photo folder (default bench-photos).

if ! declare -f compare >/dev/null; then
  set -euo pipefail
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  . "$root/bench/lib.sh"
  bench_bin=${TRIPTONA_BIN:-$root/build/release/bin}
  photos=${BENCH_PHOTOS:-$root/bench-photos}
  bench_header
fi

for tool in heif-enc heif-thumbnailer convert; do
  command -v "$tool" >/dev/null || { echo "32-photo-types: $tool is missing" >&2; return 1 2>/dev/null || exit 1; }
done

pt=$bench_tmp/photo-types
mkdir -p "$pt/jpeg" "$pt/heic" "$pt/heic-plain" "$pt/out-ours" "$pt/out-peer"
i=0
for src in $(ls "$photos"/*.jpg | head -n 4); do
  i=$((i + 1))
  convert "$src" -resize 4032x3024^ -gravity center -extent 4032x3024 -quality 92 "$pt/jpeg/IMG_$i.jpg"
  heif-enc -q 80 -t 320 "$pt/jpeg/IMG_$i.jpg" -o "$pt/heic/IMG_$i.heic" >/dev/null
  heif-enc -q 80 "$pt/jpeg/IMG_$i.jpg" -o "$pt/heic-plain/IMG_$i.heic" >/dev/null
done

compare "thumbs 4 HEIC 12MP vs 4 JPEG 12MP (ours)" \
  "'$bench_bin/triptona-cli' thumbs '$pt/heic' --size 200 --out '$pt/out-ours'" \
  "'$bench_bin/triptona-cli' thumbs '$pt/jpeg' --size 200 --out '$pt/out-ours'"
ratio_row "HEIC thumbnail / JPEG thumbnail" 2.0

compare "thumbs 4 HEIC 12MP vs heif-thumbnailer" \
  "'$bench_bin/triptona-cli' thumbs '$pt/heic' --size 200 --out '$pt/out-ours'" \
  "sh -c 'for f in $pt/heic/*.heic; do heif-thumbnailer -s 200 \"\$f\" $pt/out-peer/t.png; done'"

compare "thumbs 4 HEIC 12MP no thumb vs JPEG (ours)" \
  "'$bench_bin/triptona-cli' thumbs '$pt/heic-plain' --size 200 --out '$pt/out-ours'" \
  "'$bench_bin/triptona-cli' thumbs '$pt/jpeg' --size 200 --out '$pt/out-ours'"

compare "thumbs 4 HEIC 12MP no thumb vs heif-thumbnailer" \
  "'$bench_bin/triptona-cli' thumbs '$pt/heic-plain' --size 200 --out '$pt/out-ours'" \
  "sh -c 'for f in $pt/heic-plain/*.heic; do heif-thumbnailer -s 200 \"\$f\" $pt/out-peer/t.png; done'"
