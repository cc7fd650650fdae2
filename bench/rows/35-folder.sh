# Row 35, a folder of thousands of photos: the original-directory view at the
# largest thumbnail size (300 x 300) on folders of 2,000 and 10,000 photos
# (hard links to the photo set under new names, so every name is a new
# thumbnail; BENCH_FOLDERS="2000" picks sizes), with an empty thumbnail cache:
#   view   thumbs-latency --jump in a 1000 x 680 view (the program's view in
#          its 1024 x 768 window): listing and sorting the names, the first
#          screenful, Ctrl+End and the last screenful (goal: 80 % shown within
#          1.5 s), the longest stall of the interface thread (goal: 50 ms),
#          then a fast scroll through the whole list (2,000: and waiting for
#          every thumbnail); "kept" is the most pixmaps held at once.
#   peer   vipsthumbnail --size 300 making the same jumped-to screenful
#          (median of BENCH_RUNS runs), against our time to that screenful.
#   whole  the program itself under Xvfb on the same folder (another empty
#          cache): Ctrl+End, then Page Up through the whole list every 20 ms
#          and Ctrl+Home; its peak resident memory (goal: under 400 MB).
#
# Sourced by bench/bench.sh. Runs alone too (bash bench/rows/35-folder.sh):
# then TRIPTONA_BIN names the folder holding the programs (default
# build/bench/bin) and BENCH_PHOTOS the photo folder (default bench-photos).

if ! declare -f compare >/dev/null; then
  set -euo pipefail
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  . "$root/bench/lib.sh"
  bench_bin=${TRIPTONA_BIN:-$root/build/bench/bin}
  photos=${BENCH_PHOTOS:-$root/bench-photos}
fi

for tool in vipsthumbnail xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "35-folder: $tool is missing" >&2; return 1 2>/dev/null || exit 1; }
done

# folder_of N DIR: N names in DIR for the set's photos in turn (hard links;
# symbolic links where the set is on another file system).
folder_of() {
  local n=$1 dir=$2 i=0 set
  set=("$photos"/*.jpg)
  mkdir -p "$dir"
  while [ "$i" -lt "$n" ]; do
    local name
    name=$(printf '%s/IMG_%05d.jpg' "$dir" "$i")
    ln "${set[i % ${#set[@]}]}" "$name" 2>/dev/null || ln -s "${set[i % ${#set[@]}]}" "$name"
    i=$((i + 1))
  done
}

# whole_program DIR N: the program's peak resident memory in MB after
# scrolling through the folder as described above.
whole_program() {
  local dir=$1 n=$2 prog=$bench_tmp/program-$2 pages
  mkdir -p "$prog/temp" "$bench_tmp/out-$n"
  cp "$bench_bin/triptona" "$bench_bin"/*.bmp "$prog/"
  printf '[directories]\r\nin=%s/\r\nout=%s/\r\n[THB]\r\nsize=4\r\n[Copyright]\r\nName=(c) Bench\r\nUser=bench\r\n' \
    "$dir" "$bench_tmp/out-$n" >"$prog/kombi.ini"
  pages=$((n / 6 + 2))
  XDG_CACHE_HOME=$bench_tmp/cache-program-$n xvfb-run -a -s '-screen 0 1280x1024x24' \
    bash -c '
      "$1/triptona" >/dev/null 2>&1 & pid=$!
      sleep 5
      xdotool mousemove 400 300 click 1
      xdotool key ctrl+End; sleep 3
      for ((i = 0; i < $2; i += 50)); do xdotool key --delay 20 $(printf "Page_Up %.0s" $(seq 50)); done
      xdotool key ctrl+Home; sleep 3
      awk "/VmHWM/ { printf \"%.0f\", \$2 / 1024 }" /proc/$pid/status
      kill $pid' _ "$prog" "$pages"
}

for n in ${BENCH_FOLDERS:-2000 10000}; do
  dir=$bench_tmp/folder-$n
  folder_of "$n" "$dir"
  all=""
  [ "$n" -le 2000 ] && all="--all"
  view=$("$bench_bin/thumbs-latency" "$dir" --size 300 --width 1000 --height 680 --jump $all \
    --visible "$bench_tmp/visible-$n" 2>/dev/null | grep '^cold' | sed 's/^cold *//')
  echo "folder $n view: $view"
  jump=$(echo "$view" | sed -n 's/.* jump=\([0-9]*\)ms.*/\1/p')
  mkdir -p "$bench_tmp/vips-$n"
  : >"$bench_tmp/vips-times"
  for i in $(seq "$BENCH_RUNS"); do
    # shellcheck disable=SC2046
    measure "vipsthumbnail --size 300 -o '$bench_tmp/vips-$n/%s.png' $(sed "s/.*/'&'/" "$bench_tmp/visible-$n" | tr '\n' ' ')" |
      cut -d' ' -f1 >>"$bench_tmp/vips-times"
  done
  vips=$(median <"$bench_tmp/vips-times")
  awk -v n="$n" -v j="$jump" -v v="$vips" -v c="$(wc -l <"$bench_tmp/visible-$n")" 'BEGIN {
    printf "folder %s jumped-to screenful (%d cells): ours %.3f s, vipsthumbnail %.3f s, ratio %.2f\n",
      n, c, j / 1000, v, j / 1000 / v }'
  echo "folder $n whole program: peak $(whole_program "$dir" "$n") MB (goal: under 400 MB)"
done
echo "folder goals: list < 100 ms, jump80 <= 1500 ms (at1500 >= 80 %), maxgap <= 50 ms"
