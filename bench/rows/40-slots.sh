# Slot views: a 20-megapixel photo loaded into a slot until it is shown fitted
# (decode, fit, display copy) against libjpeg-turbo's djpeg decoding the same
# file, and a crop of it at full resolution. Targets: load <= 1.3 x djpeg;
# the crop under a tenth of the load.

big=$(photo_most_pixels "$photos")
big_size=$("$bench_bin/triptona-cli" probe "$big" | cut -d' ' -f1)

# Whole processes, program start included (the slot view needs a QApplication).
compare "slot load+fit+show $(basename "$big") ($big_size) vs djpeg" \
  "'$bench_bin/slotload_bench' '$big' 1" \
  "djpeg -outfile /dev/null '$big'"

# What the user waits for after choosing the menu entry, timed inside the
# process, alternating with djpeg.
: >"$bench_tmp/load" && : >"$bench_tmp/display" && : >"$bench_tmp/crop" && : >"$bench_tmp/cropshown"
: >"$bench_tmp/djpeg"
for i in $(seq "$BENCH_RUNS"); do
  inner=$("$bench_bin/slotload_bench" "$big" 1 2>/dev/null)
  echo "$inner" | sed -n 's/^load_fit_ms=//p' >>"$bench_tmp/load"
  echo "$inner" | sed -n 's/^display_ms=//p' >>"$bench_tmp/display"
  echo "$inner" | sed -n 's/^crop_ms=//p' >>"$bench_tmp/crop"
  echo "$inner" | sed -n 's/^crop_shown_ms=//p' >>"$bench_tmp/cropshown"
  measure "djpeg -outfile /dev/null '$big'" | cut -d' ' -f1 >>"$bench_tmp/djpeg"
done
load_ms=$(median <"$bench_tmp/load")
display_ms=$(median <"$bench_tmp/display")
crop_ms=$(median <"$bench_tmp/crop")
crop_shown_ms=$(median <"$bench_tmp/cropshown")
djpeg_s=$(median <"$bench_tmp/djpeg")
awk -v n="slot load in-process (display copy ${display_ms} ms)" -v o="$load_ms" -v p="$djpeg_s" 'BEGIN {
  r = o / 1000 / p
  printf "%-44s | %8.3f | %8.3f | %6.2f | target <= 1.30: %s\n", n, o / 1000, p, r, (r <= 1.3 ? "met" : "MISSED") }'
awk -v n="crop 60% at full resolution vs slot load" -v c="$crop_ms" -v o="$load_ms" 'BEGIN {
  r = c / o
  printf "%-44s | %8.3f | %8.3f | %6.3f | target < 0.10: %s\n", n, c / 1000, o / 1000, r, (r < 0.1 ? "met" : "MISSED") }'
# For information: the whole completed selection (crop, fit, display copy).
awk -v n="crop+fit+show vs slot load" -v c="$crop_shown_ms" -v o="$load_ms" 'BEGIN {
  printf "%-44s | %8.3f | %8.3f | %6.3f |\n", n, c / 1000, o / 1000, c / o }'
