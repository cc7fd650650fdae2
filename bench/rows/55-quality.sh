# Row 55, the picture within the forum's limit: pictures at forum size (640 px
# wide) stored under 80, 120 and 200 kB by
#   best   our best search (triptona-cli export), with its chroma rule and
#          the owner's data in the file, as the save stores it (a picture
#          640 px wide is not reduced, so the copyright is not stamped)
#   full   the best search kept at 4:4:4, half: kept at 4:2:0
#          (triptona-quality-bench; for the rule)
#   steps  the search as first designed (triptona-cli export --steps)
#   im     ImageMagick's -define jpeg:extent=L kb
# and compared with the lossless picture by butteraugli (lower is better,
# about 1.0 just noticeable). Prints a line per picture and limit, then the
# means; every stored file must fit its limit. Pictures: row composites of
# the set's photos, and made ones (fossil slabs, a flat background, noise).
#
# Sourced by bench/bench.sh. Runs alone too (bash bench/rows/55-quality.sh):
# then TRIPTONA_BIN names the folder holding our programs (default
# build/bench/bin) and BENCH_PHOTOS the photo folder (default bench-photos).

if ! declare -f compare >/dev/null; then
  set -euo pipefail
  export LC_ALL=C
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  . "$root/bench/lib.sh"
  bench_bin=${TRIPTONA_BIN:-$root/build/bench/bin}
  photos=${BENCH_PHOTOS:-$root/bench-photos}
fi

for tool in butteraugli convert; do
  command -v "$tool" >/dev/null || { echo "55-quality: $tool is missing" >&2; return 1 2>/dev/null || exit 1; }
done

q=$bench_tmp/quality
mkdir -p "$q/pictures"
# QUALITY_SET=check makes other pictures of the same kinds (full-resolution
# crops instead of reductions, stacked composites, other seeds), to check a
# rule on pictures it was not chosen on.
check=${QUALITY_SET:-}
# Row composites of three photos each, and single photos, 640 px wide.
set -- $(ls "$photos"/*.jpg | head -n 14)
i=0
while [ $# -ge 3 ]; do
  i=$((i + 1))
  if [ "$check" = check ]; then
    convert "$2" \( "$1" "$3" -resize 800x -append \) -resize x1200 +append -resize 640x \
      -alpha off "PNG24:$q/pictures/stacked$i.png"
    convert "$3" -gravity center -crop 640x427+0+0 +repage -alpha off "PNG24:$q/pictures/crop$i.png"
  else
    convert "$1" "$2" "$3" -resize x1000 +append -resize 640x -alpha off "PNG24:$q/pictures/row$i.png"
    convert "$1" -resize 640x -alpha off "PNG24:$q/pictures/photo$i.png"
  fi
  shift 3
done
# Made pictures: fossil slabs (grey matrix, a dark spiral), a flat background
# with a specimen, and noise.
seeds="1 2 3"
[ "$check" = check ] && seeds="11 12 13"
for s in $seeds; do
  convert -seed $s -size 640x427 plasma:grey75-grey45 -colorspace Gray -blur 0x1 \
    -stroke '#3a3a3a' -strokewidth 4 -fill none -draw "circle 320,213 320,$((100 + s % 10 * 20))" \
    -draw "circle 320,213 320,$((160 + s % 10 * 10))" -colorspace sRGB -fill '#a07040' -tint 60 \
    -alpha off "PNG24:$q/pictures/slab$s.png"
done
convert -size 640x427 xc:'#e8e4dc' -fill '#705030' -draw 'ellipse 320,213 180,120 0,360' \
  -fill '#a08060' -draw 'ellipse 300,200 90,60 0,360' -attenuate 0.3 +noise Gaussian \
  -alpha off "PNG24:$q/pictures/flat.png"
convert -seed 7 -size 640x427 xc:grey50 -attenuate 1.5 +noise Random -alpha off "PNG24:$q/pictures/noise.png"

printf '%-22s %5s | %-20s %-20s %-20s %-20s %-20s\n' picture limit best full half steps im
: >"$q/all"
for picture in "$q"/pictures/*.png; do
  name=$(basename "$picture" .png)
  for limit in 80 120 200; do
    out=$q/$name-$limit
    mkdir -p "$out"
    best=$("$bench_bin/triptona-cli" export "$picture" --edge 640 --limit "$limit" --copyright "© Mia Petrovia" --out "$out/best.jpg" | cut -d' ' -f2)
    steps=$("$bench_bin/triptona-cli" export "$picture" --edge 640 --limit "$limit" --copyright "© Mia Petrovia" --steps --out "$out/steps.jpg" | cut -d' ' -f2)
    qualities=$("$bench_bin/triptona-quality-bench" "$picture" "$limit" "$out" | awk '{ printf "%s ", $2 }')
    convert "$picture" -define jpeg:extent="${limit}kb" "$out/im.jpg"
    line="$name $limit"
    for v in best full half steps im; do
      d=$(butteraugli "$picture" "$out/$v.jpg")
      bytes=$(stat -c %s "$out/$v.jpg")
      [ "$bytes" -le $((limit * 1024)) ] || echo "55-quality: $out/$v.jpg has $bytes bytes, over $limit kB" >&2
      line="$line $d $bytes"
    done
    echo "$line $best $qualities $steps" >>"$q/all"
    echo "$line $best $qualities $steps" | awk '{
      printf "%-22s %5s | %6.3f q%-3s %6.1fk | %6.3f q%-3s %6.1fk | %6.3f q%-3s %6.1fk | %6.3f q%-3s %6.1fk | %6.3f %6.1fk\n",
        $1, $2, $3, $13, $4 / 1024, $5, $14, $6 / 1024, $7, $15, $8 / 1024, $9, $16, $10 / 1024, $11, $12 / 1024 }'
  done
done
awk '{ for (i = 0; i < 5; ++i) s[i] += $(3 + 2 * i); n++ } END {
  printf "%-44s | best %.3f  full %.3f  half %.3f  steps %.3f  ImageMagick %.3f (%d pictures x limits)\n",
    "quality: mean butteraugli distance", s[0] / n, s[1] / n, s[2] / n, s[3] / n, s[4] / n, n }' "$q/all"
# The same means over the pictures where every file fits its limit (a tool
# that misses a limit is listed above and left out here).
awk '{ for (i = 0; i < 5; ++i) if ($(4 + 2 * i) > $2 * 1024) next
       for (i = 0; i < 5; ++i) s[$2, i] += $(3 + 2 * i); n[$2]++ } END {
  for (l = 80; l <= 200; l += 40) if (n[l]) printf "%-44s | best %.3f  full %.3f  half %.3f  steps %.3f  ImageMagick %.3f (%d pictures)\n",
    "quality: mean at " l " kB, every file fits", s[l, 0] / n[l], s[l, 1] / n[l], s[l, 2] / n[l], s[l, 3] / n[l], s[l, 4] / n[l], n[l] }' "$q/all"
awk -v lim=80 '{ for (i = 0; i < 5; ++i) s[$2, i] += $(3 + 2 * i); n[$2]++ } END {
  for (l = 80; l <= 200; l += 40) if (n[l]) printf "%-44s | best %.3f  full %.3f  half %.3f  steps %.3f  ImageMagick %.3f\n",
    "quality: mean at " l " kB", s[l, 0] / n[l], s[l, 1] / n[l], s[l, 2] / n[l], s[l, 3] / n[l], s[l, 4] / n[l] }' "$q/all"
