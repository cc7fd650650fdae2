# Row 30, thumbnails: every photo of the set (make-photos.sh DIR 5: 70 photos of
# 9 to 20 megapixels) made into a thumbnail of at most 200 x 200 pixels, written
# as PNG, with:
#   ours  triptona-cli thumbs DIR --size 200 --out OUT: the directory views'
#         own thumbnailer on their worker pool, thumbnail cache off
#   vips  vipsthumbnail DIR/*.jpg --size 200 -o OUT/%s.png
#   im    mogrify -define jpeg:size=400x400 -thumbnail 200x200 -format png
# Target: ours at most 0.6 of vipsthumbnail's wall time.
#
# Sourced by bench/bench.sh. Runs alone too (bash bench/rows/30-thumbs.sh):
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

for tool in vipsthumbnail mogrify; do
  command -v "$tool" >/dev/null || { echo "30-thumbs: $tool is missing" >&2; return 1 2>/dev/null || exit 1; }
done

thumbs_count=$(ls "$photos"/*.jpg | wc -l)
mkdir -p "$bench_tmp/thumbs-ours" "$bench_tmp/thumbs-vips" "$bench_tmp/thumbs-im"

compare "thumbs $thumbs_count photos 200px vs vipsthumbnail" \
  "'$bench_bin/triptona-cli' thumbs '$photos' --size 200 --out '$bench_tmp/thumbs-ours'" \
  "vipsthumbnail '$photos'/*.jpg --size 200 -o '$bench_tmp/thumbs-vips/%s.png'"

compare "thumbs $thumbs_count photos 200px vs mogrify" \
  "'$bench_bin/triptona-cli' thumbs '$photos' --size 200 --out '$bench_tmp/thumbs-ours'" \
  "mogrify -path '$bench_tmp/thumbs-im' -format png -define jpeg:size=400x400 -thumbnail 200x200 '$photos'/*.jpg"

# The same pictures came out: as many thumbnails as photos, none over 200 px.
made=$(ls "$bench_tmp/thumbs-ours"/*.png | wc -l)
widest=$(identify -format '%w %h\n' "$bench_tmp/thumbs-ours"/*.png | awk '{ m = $1 > m ? $1 : m; m = $2 > m ? $2 : m } END { print m }')
echo "thumbs: $made of $thumbs_count made, largest edge $widest px; target: ours <= 0.60 x vipsthumbnail"

# In the program: the original-directory view opened on the whole set
# (offscreen), with an empty and then a filled thumbnail cache. "first" is the
# time until the cells in view have their thumbnails (target within 1 s),
# "maxgap" the longest the user-interface thread went without running its
# 10 ms timer (target at most 50 ms), "idle" the same timer with nothing to do.
if [ -x "$bench_bin/thumbs-latency" ]; then
  "$bench_bin/thumbs-latency" "$photos" --size 200 2>/dev/null | sed 's/^/thumbs view: /'
fi
