# Composition (sourced by bench/bench.sh): three slot files cut from the photo
# with the most pixels (about 20 megapixels): 1800x2600, 2600x2550 and
# 1700x2500, written at quality 100 as the program saves crops. They are put
# side by side at one common height (2600: the heights differ by 100, so the
# tallest sets it) and written as JPEG quality 100; every tool gives a picture
# of the same size (6219x2600).
#   ours   triptona-cli compose --arrangement row --adapt yes
#   im     ImageMagick: convert ... -resize x2600 +append -quality 100
#   vips   libvips: vips resize of each, vips join twice, Q=100
#   floor  libjpeg-turbo alone: djpeg of the three slot files, then cjpeg of a
#          picture of the result's size with our encoder's settings (quality
#          100, smoothing 5, our chroma sampling)
# Then the canvas alone (fill, decode, scale and draw of the three parts; no
# file written) with two workers against one, equalised and kept at their own
# heights (triptona-compose-bench, one drawing per process).
# Targets: wall time <= 0.6 x libvips, peak memory <= 0.5 x ImageMagick, wall
# time <= 1.5 x the floor.

compose_photo=$(photo_most_pixels "$photos")
compose_dir=$bench_tmp/compose
mkdir -p "$compose_dir"
read -r compose_pw compose_ph < <(identify -format '%w %h\n' "$compose_photo" | head -n1)
if [ "$compose_pw" -lt 2600 ] || [ "$compose_ph" -lt 2600 ]; then
  echo "compose: no photo of at least 2600x2600 in $photos; row skipped"
else
  compose_l=$compose_dir/links.jpg
  compose_m=$compose_dir/mitte.jpg
  compose_r=$compose_dir/rechts.jpg
  convert "$compose_photo" -crop "1800x2600+0+0" +repage -strip -quality 100 "$compose_l"
  convert "$compose_photo" -crop "2600x2550+$((compose_pw > 4400 ? 1800 : compose_pw - 2600))+$((compose_ph - 2550))" \
    +repage -strip -quality 100 "$compose_m"
  convert "$compose_photo" -crop "1700x2500+$((compose_pw - 1700))+$((compose_ph - 2500))" \
    +repage -strip -quality 100 "$compose_r"

  # The common height by the program's rule: the tallest when the heights
  # differ by 100 or less, else the integer midpoint.
  compose_hs=$(identify -format '%h\n' "$compose_l" "$compose_m" "$compose_r" | sort -n)
  compose_hmin=$(echo "$compose_hs" | head -n1)
  compose_hmax=$(echo "$compose_hs" | tail -n1)
  if [ $((compose_hmax - compose_hmin)) -le 100 ]; then
    compose_h=$compose_hmax
  else
    compose_h=$((compose_hmin + (compose_hmax - compose_hmin) / 2))
  fi
  compose_scale() { awk -v t="$compose_h" -v h="$(identify -format '%h' "$1")" 'BEGIN { printf "%.17g", t / h }'; }

  compose_ours="'$bench_bin/triptona-cli' compose --left '$compose_l' --middle '$compose_m' \
--right '$compose_r' --arrangement row --adapt yes --max-edge 640 --out '$compose_dir/ours.jpg'"
  compose_im="convert '$compose_l' '$compose_m' '$compose_r' -resize 'x$compose_h' +append \
-quality 100 '$compose_dir/im.jpg'"
  compose_vips="vips resize '$compose_l' '$compose_dir/l.v' $(compose_scale "$compose_l") && \
vips resize '$compose_m' '$compose_dir/m.v' $(compose_scale "$compose_m") && \
vips resize '$compose_r' '$compose_dir/r.v' $(compose_scale "$compose_r") && \
vips join '$compose_dir/l.v' '$compose_dir/m.v' '$compose_dir/lm.v' horizontal && \
vips join '$compose_dir/lm.v' '$compose_dir/r.v' '$compose_dir/vips.jpg[Q=100]' horizontal"

  # Ours once: its size is what every peer must give, its sampling is what
  # the floor's encoder uses, and its pixels are what the floor encodes.
  sh -c "$compose_ours" >/dev/null 2>&1
  compose_size=$(identify -format '%wx%h' "$compose_dir/ours.jpg")
  compose_sampling=$(identify -format '%[jpeg:sampling-factor]' "$compose_dir/ours.jpg" | cut -d, -f1)
  djpeg -outfile "$compose_dir/canvas.ppm" "$compose_dir/ours.jpg"
  compose_floor="djpeg -outfile /dev/null '$compose_l' && djpeg -outfile /dev/null '$compose_m' && \
djpeg -outfile /dev/null '$compose_r' && cjpeg -quality 100 -smooth 5 -sample $compose_sampling \
-outfile '$compose_dir/floor.jpg' '$compose_dir/canvas.ppm'"

  sh -c "$compose_im" && sh -c "$compose_vips" >/dev/null
  for compose_out in im vips; do
    compose_got=$(identify -format '%wx%h' "$compose_dir/$compose_out.jpg")
    [ "$compose_got" = "$compose_size" ] ||
      echo "compose: $compose_out made $compose_got, not $compose_size" >&2
  done

  compose_vs_im=$(compare "compose row 3 slots ($compose_size) vs convert" "$compose_ours" "$compose_im")
  echo "$compose_vs_im"
  compose_vs_vips=$(compare "compose row 3 slots vs vips resize+join" "$compose_ours" "$compose_vips")
  echo "$compose_vs_vips"
  compose_vs_floor=$(compare "compose row 3 slots vs djpeg+cjpeg floor" "$compose_ours" "$compose_floor")
  echo "$compose_vs_floor"
  # Columns: name | ours s | peer s | ratio | ours MB | peer MB | ratio
  awk -F'|' -v im="$compose_vs_im" -v vips="$compose_vs_vips" -v floor="$compose_vs_floor" 'BEGIN {
    split(im, a, "|"); split(vips, b, "|"); split(floor, c, "|")
    printf "%-44s | wall/vips %.2f (<= 0.60) %s, mem/convert %.2f (<= 0.50) %s, wall/floor %.2f (<= 1.50) %s\n",
      "compose targets", b[4], (b[4] <= 0.6 ? "kept" : "MISSED"), a[7], (a[7] <= 0.5 ? "kept" : "MISSED"),
      c[4], (c[4] <= 1.5 ? "kept" : "MISSED") }'

  for compose_keep in "" --keep; do
    compose_two="'$bench_bin/triptona-compose-bench' 2 1 '$compose_l' '$compose_m' '$compose_r' $compose_keep"
    compose_one="'$bench_bin/triptona-compose-bench' 1 1 '$compose_l' '$compose_m' '$compose_r' $compose_keep"
    # Whole processes (start-up included) for wall time and peak memory ...
    compare "canvas 2 workers vs 1${compose_keep:+ (kept)}" "$compose_two" "$compose_one"
    # ... and the drawing alone, median of 7 inside one process each.
    compose_ms2=$("$bench_bin/triptona-compose-bench" 2 7 "$compose_l" "$compose_m" "$compose_r" $compose_keep |
      awk '{ print $6 }')
    compose_ms1=$("$bench_bin/triptona-compose-bench" 1 7 "$compose_l" "$compose_m" "$compose_r" $compose_keep |
      awk '{ print $6 }')
    awk -v a="$compose_ms2" -v b="$compose_ms1" -v n="canvas drawing alone${compose_keep:+ (kept)}" 'BEGIN {
      printf "%-44s | 2 workers %.0f ms, 1 worker %.0f ms, ratio %.2f\n", n, a, b, a / b }'
  done
fi
