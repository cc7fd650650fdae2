# Decoding and probing photos (imaging layer) against libjpeg-turbo's djpeg
# and libvips' header reader, and the decoding with and without huge pages.
# Targets: decode <= 1.15 x djpeg on a 20-megapixel photo; the probe reads at
# most 64 KiB of the largest photo.

big=$(photo_most_pixels "$photos")
big_size=$("$bench_bin/triptona-bench" probe "$big" | cut -d' ' -f1)
compare "decode $(basename "$big") ($big_size) vs djpeg" \
  "'$bench_bin/triptona-bench' decode '$big'" \
  "djpeg -outfile /dev/null '$big'"

# A progressive photo as well, when the set has one.
progressive=$(for f in "$photos"/*.jpg; do
  if [ "$(identify -format '%[interlace]' "$f" 2>/dev/null)" = JPEG ]; then echo "$f"; break; fi
done)
if [ -n "$progressive" ]; then
  compare "decode progressive $(basename "$progressive") vs djpeg" \
    "'$bench_bin/triptona-bench' decode '$progressive'" \
    "djpeg -outfile /dev/null '$progressive'"
fi

# The huge-page switch (imaging/picture_memory.h): the same decode with the
# picture's memory in plain pages. Worth keeping while this ratio stays well
# below 1.
compare "decode $(basename "$big") huge pages vs plain" \
  "'$bench_bin/triptona-bench' decode '$big'" \
  "env TRIPTONA_HUGE_PAGES=0 '$bench_bin/triptona-bench' decode '$big'"

compare "probe all $(ls "$photos"/*.jpg | wc -l) photos vs vipsheader" \
  "'$bench_bin/triptona-cli' probe '$photos'/*.jpg" \
  "vipsheader '$photos'/*.jpg"

largest=$(photo_largest_file "$photos")
ours_bytes=$(bytes_read "$largest" "'$bench_bin/triptona-bench' probe '$largest'")
peer_bytes=$(bytes_read "$largest" "vipsheader '$largest'")
awk -v n="probe bytes read, $(basename "$largest") ($(($(stat -c %s "$largest") / 1024)) KiB)" \
  -v o="$ours_bytes" -v p="$peer_bytes" 'BEGIN {
  printf "%-44s | %6.1f KiB (vipsheader %.1f KiB, ratio %.2f) limit 64 KiB: %s\n",
    n, o / 1024, p / 1024, (p ? o / p : 0), (o <= 65536 ? "kept" : "EXCEEDED") }'
