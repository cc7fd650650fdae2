# Slot undo: memory of ten steps on the 20-megapixel photo (quarter turns,
# crops of 95 percent, turns by one degree), what the history counts and what
# the process really grew by; and how many turns by an angle the 400 MB keep.
# For information; no peer does this.

big=$(photo_most_pixels "$photos")
echo "undo memory, 10 steps on $(basename "$big"):"
"$bench_bin/undo_bench" "$big" | sed 's/^/  /'
