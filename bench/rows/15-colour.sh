# Row 15, colour profiles: photos tagged Display P3 and Adobe RGB (1998),
# made from the set's sRGB photos by libvips (the pixels converted into the
# space, its profile embedded), and the same files with their markers
# stripped (jpegtran -copy none: the same scan data, no profile).
#   speed   decode of the tagged 20-megapixel photo against the same file
#           untagged (target: conversion at most 0.25 of the decode time, a
#           ratio <= 1.25), and against libvips decoding and converting it
#           (vips icc_transform ... srgb --embedded); thumbnails of a folder
#           of tagged photos against the folder untagged (target <= 1.10)
#   colour  mean and largest CIE76 difference (vips dE76) of the export to
#           640 px without a limit of each tagged photo against the export of
#           its sRGB original (target mean < 1.2), and of the thumbnails
#           (target mean < 1.5)
# TRIPTONA_BEFORE_BIN names the bin folder of another build (an older one,
# say) whose colour differences are printed beside ours.
#
# Sourced by bench/bench.sh. Runs alone too (bash bench/rows/15-colour.sh):
# then TRIPTONA_BIN names the folder holding our programs (default
# build/bench/bin) and BENCH_PHOTOS the photo folder (default bench-photos).

if ! declare -f compare >/dev/null; then
  set -euo pipefail
  export LC_ALL=C
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  . "$root/bench/lib.sh"
  bench_bin=${TRIPTONA_BIN:-$root/build/bench/bin}
  photos=${BENCH_PHOTOS:-$root/bench-photos}
  bench_header
fi

for tool in vips jpegtran; do
  command -v "$tool" >/dev/null || { echo "15-colour: $tool is missing" >&2; return 1 2>/dev/null || exit 1; }
done

colour=$bench_tmp/colour
mkdir -p "$colour/p3" "$colour/adobe-rgb" "$colour/plain" "$colour/srgb"
"$bench_bin/triptona-bench" profile p3 "$colour/p3.icc"
"$bench_bin/triptona-bench" profile adobe-rgb "$colour/adobe-rgb.icc"

# tagged SPACE SOURCE: the photo converted into the space by libvips, its profile embedded.
tagged() {
  local out=$colour/$1/$(basename "$2")
  [ -f "$out" ] || vips icc_transform "$2" "$out[Q=95]" "$colour/$1.icc" \
    --input-profile srgb --intent relative
  echo "$out"
}

# The speed of decoding: the largest photo, tagged and untagged.
big=$(photo_most_pixels "$photos")
big_p3=$(tagged p3 "$big")
jpegtran -copy none -outfile "$colour/plain/$(basename "$big")" "$big_p3"
"$bench_bin/triptona-cli" probe "$big_p3" | sed 's/^/colour: /'
compare "decode P3-tagged $(basename "$big") vs untagged" \
  "'$bench_bin/triptona-bench' decode '$big_p3'" \
  "'$bench_bin/triptona-bench' decode '$colour/plain/$(basename "$big")'"
ratio_row "conversion cost over the decode" 1.25
compare "decode+convert P3 vs vips icc_transform" \
  "'$bench_bin/triptona-bench' decode '$big_p3'" \
  "vips icc_transform '$big_p3' '$colour/vips.v' srgb --embedded --intent relative"

# Thumbnails: the first 15 photos of the set, tagged, against the same files untagged.
mkdir -p "$colour/thumbs-tagged" "$colour/thumbs-plain"
for photo in $(ls "$photos"/*.jpg | head -n 15); do
  p3=$(tagged p3 "$photo")
  cp "$p3" "$colour/thumbs-tagged/"
  jpegtran -copy none -outfile "$colour/thumbs-plain/$(basename "$photo")" "$p3"
done
compare "thumbs 15 P3-tagged photos vs untagged" \
  "'$bench_bin/triptona-cli' thumbs '$colour/thumbs-tagged' --size 200" \
  "'$bench_bin/triptona-cli' thumbs '$colour/thumbs-plain' --size 200"
ratio_row "thumbnails of tagged photos" 1.10

# difference A B: "mean max" of the CIE76 difference of two pictures of one size.
difference() {
  vips dE76 "$1" "$2" "$colour/de.v"
  echo "$(vips avg "$colour/de.v") $(vips max "$colour/de.v")"
}

# exported BIN SOURCE OUT: the export to 640 px without a limit.
exported() {
  "$1/triptona-cli" export "$2" --edge 640 --limit 0 --out "$3" >/dev/null
}

# The colours: three photos of the set in each space, exports and thumbnails.
for build in "$bench_bin" ${TRIPTONA_BEFORE_BIN:+"$TRIPTONA_BEFORE_BIN"}; do
  which=ours
  [ "$build" = "$bench_bin" ] || which=before
  for space in p3 adobe-rgb; do
    for photo in $(ls "$photos"/*.jpg | head -n 3); do
      name=$(basename "$photo" .jpg)
      exported "$build" "$photo" "$colour/srgb/$name.jpg"
      exported "$build" "$(tagged "$space" "$photo")" "$colour/$space/$name-640.jpg"
      mkdir -p "$colour/t-srgb" "$colour/t-$space" "$colour/in-$space"
      cp "$photo" "$colour/t-srgb/$name.jpg"
      cp "$(tagged "$space" "$photo")" "$colour/in-$space/$name.jpg"
      "$build/triptona-cli" thumbs "$colour/t-srgb" --size 200 --out "$colour/t-srgb" >/dev/null
      "$build/triptona-cli" thumbs "$colour/in-$space" --size 200 --out "$colour/t-$space" >/dev/null
      awk -v n="colour $which $space $name export 640" -v d="$(difference "$colour/srgb/$name.jpg" "$colour/$space/$name-640.jpg")" \
        'BEGIN { split(d, v, " "); printf "%-44s | dE76 mean %.2f max %.1f, target mean < 1.2\n", n, v[1], v[2] }'
      awk -v n="colour $which $space $name thumbnail" -v d="$(difference "$colour/t-srgb/$name.png" "$colour/t-$space/$name.png")" \
        'BEGIN { split(d, v, " "); printf "%-44s | dE76 mean %.2f max %.1f, target mean < 1.5\n", n, v[1], v[2] }'
      rm -f "$colour/t-srgb"/* "$colour/in-$space"/* "$colour/t-$space"/*
    done
  done
done
