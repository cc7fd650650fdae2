#!/usr/bin/env bash
# Row 20, composition: three slot files cut from a 20-megapixel photo (1800x2600,
# 2600x2550, 1700x2500) put side by side at one common height (2600: the
# heights differ by 100, so the tallest one sets it), written as JPEG quality
# 100. The same job, each giving a 6219x2600 picture, with:
#   ours   triptona-cli compose --arrangement row --adapt yes
#   im     ImageMagick: convert ... -resize x2600 +append -quality 100
#   vips   libvips: vips resize (each) and vips join (twice), Q=100
#   floor  libjpeg-turbo alone: djpeg of the three slot files and cjpeg of a
#          picture of the result's size with our encoder's settings
# Medians of BENCH_RUNS alternating runs (wall time, peak resident memory),
# with the ratios ours/peer. Targets: wall <= 0.6 of vips, memory <= 0.5 of
# ImageMagick, wall <= 1.5 of the floor.
#
# Environment: TRIPTONA_CLI (default build/release/bin/triptona-cli),
# BENCH_PHOTOS (photo folder, made with make-photos.sh when it has no photo of
# about 20 megapixels), BENCH_RUNS (default 5), BENCH_WORK (scratch folder).
set -euo pipefail

bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
root=$(cd "$bench_dir/.." && pwd)
cli=${TRIPTONA_CLI:-$root/build/release/bin/triptona-cli}
photos=${BENCH_PHOTOS:-$root/bench-photos}
runs=${BENCH_RUNS:-5}
work=${BENCH_WORK:-$root/bench/out/20-compose}
make_photos=${MAKE_PHOTOS:-$root/../shared/bench/make-photos.sh}
[ -f "$make_photos" ] || make_photos=/work/shared/bench/make-photos.sh

for tool in convert identify vips vipsheader djpeg cjpeg /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "20-compose: $tool is missing" >&2; exit 1; }
done
[ -x "$cli" ] || { echo "20-compose: no triptona-cli at $cli (build target triptona-cli)" >&2; exit 1; }
mkdir -p "$work"

# --- set-up: a photo of about 20 megapixels and three slot files cut from it -------------
pick_photo() {
  local f w h
  for f in "$photos"/*.jpg; do
    [ -e "$f" ] || continue
    read -r w h < <(identify -format '%w %h\n' "$f" 2>/dev/null | head -1)
    if [ $((w * h)) -ge 19000000 ] && [ "$w" -ge 6000 ] && [ "$h" -ge 2600 ]; then
      echo "$f"
      return 0
    fi
  done
  return 1
}
photo=$(pick_photo) || { sh "$make_photos" "$photos" 1 >/dev/null; photo=$(pick_photo); }
read -r pw ph < <(identify -format '%w %h\n' "$photo" | head -1)

left=$work/links.jpg middle=$work/mitte.jpg right=$work/rechts.jpg
if [ ! -s "$right" ] || [ "$photo" -nt "$right" ]; then
  # Crops as the program saves them: quality 100, no metadata.
  convert "$photo" -crop "1800x2600+0+0" +repage -strip -quality 100 "$left"
  convert "$photo" -crop "2600x2550+1800+$((ph - 2550))" +repage -strip -quality 100 "$middle"
  convert "$photo" -crop "1700x2500+$((pw - 1700))+$((ph - 2500))" +repage -strip -quality 100 "$right"
fi
# The common height by the program's rule: the tallest when the heights differ
# by 100 or less, else the integer midpoint.
heights=$(identify -format '%h\n' "$left" "$middle" "$right")
hmax=$(echo "$heights" | sort -n | tail -1)
hmin=$(echo "$heights" | sort -n | head -1)
if [ $((hmax - hmin)) -le 100 ]; then height=$hmax; else height=$((hmin + (hmax - hmin) / 2)); fi
scale() { awk -v t="$height" -v h="$(identify -format '%h' "$1")" 'BEGIN { printf "%.17g", t / h }'; }

# One composition of ours first: its size is what every peer must give, and
# its sampling is what the floor's encoder uses.
"$cli" compose --left "$left" --middle "$middle" --right "$right" --arrangement row \
  --adapt yes --max-edge 640 --out "$work/ours.jpg" >"$work/ours.txt"
expected=$(identify -format '%wx%h' "$work/ours.jpg")
sampling=$(identify -format '%[jpeg:sampling-factor]' "$work/ours.jpg" 2>/dev/null | cut -d, -f1)
[ -s "$work/canvas.ppm" ] && [ "$work/canvas.ppm" -nt "$right" ] || djpeg -outfile "$work/canvas.ppm" "$work/ours.jpg"

run_ours() {
  "$cli" compose --left "$left" --middle "$middle" --right "$right" --arrangement row \
    --adapt yes --max-edge 640 --out "$work/ours.jpg"
}
run_im() {
  convert "$left" "$middle" "$right" -resize "x$height" +append -quality 100 "$work/im.jpg"
}
run_vips() {
  vips resize "$left" "$work/l.v" "$(scale "$left")" &&
    vips resize "$middle" "$work/m.v" "$(scale "$middle")" &&
    vips resize "$right" "$work/r.v" "$(scale "$right")" &&
    vips join "$work/l.v" "$work/m.v" "$work/lm.v" horizontal &&
    vips join "$work/lm.v" "$work/r.v" "$work/vips.jpg[Q=100]" horizontal
}
run_floor() {
  djpeg -outfile /dev/null "$left" && djpeg -outfile /dev/null "$middle" &&
    djpeg -outfile /dev/null "$right" &&
    cjpeg -quality 100 -smooth 5 -sample "$sampling" -outfile "$work/floor.jpg" "$work/canvas.ppm"
}
export -f run_ours run_im run_vips run_floor scale
export cli left middle right height work sampling

# --- measurement: wall seconds and peak resident kB of the whole job ---------------------
tools=(ours im vips floor)
: >"$work/samples"
measure() {
  /usr/bin/time -f '%e %M' -o "$work/time.txt" bash -c "run_$1" >/dev/null 2>"$work/err.txt" ||
    { echo "20-compose: $1 failed:" >&2; cat "$work/err.txt" >&2; exit 1; }
  echo "$1 $(cat "$work/time.txt")" >>"$work/samples"
}
for tool in "${tools[@]}"; do measure "$tool"; done # warm the page cache; not counted
: >"$work/samples"
for i in $(seq 1 "$runs"); do
  for k in 0 1 2 3; do measure "${tools[$(((i + k) % 4))]}"; done
done

for out in ours im vips floor; do
  got=$(identify -format '%wx%h' "$work/$out.jpg")
  [ "$got" = "$expected" ] || { echo "20-compose: $out made $got, not $expected" >&2; exit 1; }
done

median() { # tool column
  awk -v t="$1" -v c="$2" '$1 == t { print $c }' "$work/samples" | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
declare -A wall mem
for tool in "${tools[@]}"; do
  wall[$tool]=$(median "$tool" 2)
  mem[$tool]=$(median "$tool" 3)
done

echo "row 20: compose 3 slot files -> $expected, row, equalised heights ($runs runs, medians; $(nproc) cores)"
printf '%-6s %9s %9s %11s %11s\n' tool wall_s peak_MB ours/wall ours/mem
for tool in "${tools[@]}"; do
  awk -v t="$tool" -v w="${wall[$tool]}" -v m="${mem[$tool]}" -v ow="${wall[ours]}" -v om="${mem[ours]}" \
    'BEGIN { printf "%-6s %9.3f %9.1f %11.2f %11.2f\n", t, w, m / 1024, ow / w, om / m }'
done
awk -v ow="${wall[ours]}" -v om="${mem[ours]}" -v vw="${wall[vips]}" -v im="${mem[im]}" -v fw="${wall[floor]}" 'BEGIN {
  printf "targets: wall/vips %.2f (<= 0.60) %s, mem/im %.2f (<= 0.50) %s, wall/floor %.2f (<= 1.50) %s\n",
    ow / vw, (ow <= 0.6 * vw ? "ok" : "MISSED"), om / im, (om <= 0.5 * im ? "ok" : "MISSED"),
    ow / fw, (ow <= 1.5 * fw ? "ok" : "MISSED") }'
