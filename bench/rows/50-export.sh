# The size-limited export (output): a 6219 x 2600 combined picture (three
# photos side by side, written at quality 100 as the composition writes it)
# reduced to 640 px and compressed under 120 kB, against ImageMagick
# (resize, jpeg:extent) and libvips (vipsthumbnail with a quality loop, which
# shrinks while decoding). Target: wall time at most 0.8 of libvips'.
# Inside the program the export starts from the picture in memory: < 150 ms.

combined=$bench_tmp/combined-6219x2600.jpg
three=($(ls "$photos"/*.jpg | head -n 3))
convert "${three[@]}" -resize x2600 +append -resize '6219x2600!' -quality 100 "$combined"
anchor=2073 # where the second photo starts, near a third of the width

ours="'$bench_bin/triptona-cli' export '$combined' --edge 640 --limit 120 --copyright '(c) Mia' --anchor $anchor --out '$bench_tmp/ours.jpg'"

compare "export 6219x2600 to 640/120kB vs ImageMagick" "$ours" \
  "convert '$combined' -resize 640x640 -define jpeg:extent=120kb '$bench_tmp/magick.jpg'"

compare "export 6219x2600 to 640/120kB vs libvips" "$ours" \
  "for q in \$(seq 90 -5 5); do vipsthumbnail '$combined' -s 640 -o '$bench_tmp/vips.jpg[Q='\$q']' || exit 1; [ \$(stat -c %s '$bench_tmp/vips.jpg') -le 122880 ] && break; done"

ratio_row "export vs libvips wall time" 0.80
printf '%-44s | %s\n' "export result (ours, ImageMagick, libvips)" \
  "$(vipsheader -f width "$bench_tmp/ours.jpg")x$(vipsheader -f height "$bench_tmp/ours.jpg") $(stat -c %s "$bench_tmp/ours.jpg") B, $(identify -format '%wx%h' "$bench_tmp/magick.jpg") $(stat -c %s "$bench_tmp/magick.jpg") B, $(vipsheader -f width "$bench_tmp/vips.jpg")x$(vipsheader -f height "$bench_tmp/vips.jpg") $(stat -c %s "$bench_tmp/vips.jpg") B"

inprogram=$("$bench_bin/triptona-export-bench" "$combined" 9 2>/dev/null)
median_ms=$(echo "$inprogram" | sed -n 's/.*median \([0-9.]*\) ms.*/\1/p')
awk -v line="$inprogram" -v m="$median_ms" 'BEGIN {
  printf "%-44s | %s; limit 150 ms: %s\n", "export in program (picture in memory)", line,
    (m + 0 < 150 ? "kept" : "MISSED") }'
