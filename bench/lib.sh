# Functions shared by the benchmark rows (sourced by bench/bench.sh).
#
# Each row runs our command and the peer's command alternately BENCH_RUNS times
# (default 5) and prints the medians of wall time and peak memory side by side.

BENCH_RUNS=${BENCH_RUNS:-5}
bench_tmp=$(mktemp -d)
trap 'rm -rf "$bench_tmp"' EXIT

# measure CMD: runs the command once, output discarded; prints "SECONDS KB"
# (wall time from bash's microsecond clock, peak resident set from GNU time).
# A simple command is split into words (quotes and globs as in the shell) and
# run by GNU time directly, without a shell in between; a command with shell
# syntax (&&, ||, |, ;, loops) runs through sh -c.
measure() {
  local start end
  case $1 in
    *'&&'* | *'||'* | *'|'* | *';'* | *'$('* | *'
'*) set -- sh -c "$1" ;;
    *) eval "set -- $1" ;;
  esac
  start=$EPOCHREALTIME
  if ! /usr/bin/time -f '%M' -o "$bench_tmp/rss" "$@" >/dev/null 2>"$bench_tmp/err"; then
    echo "failed: $*" >&2
    cat "$bench_tmp/err" >&2
    return 1
  fi
  end=$EPOCHREALTIME
  echo "$start $end $(tail -n1 "$bench_tmp/rss")" | awk '{ printf "%.6f %d\n", $2 - $1, $3 }'
}

# median: of the numbers on standard input.
median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

bench_header() {
  printf '%-44s | %8s | %8s | %6s | %8s | %8s | %6s\n' \
    "name" "ours s" "peer s" "ratio" "ours MB" "peer MB" "ratio"
  printf '%s\n' "---------------------------------------------|----------|----------|--------|----------|----------|-------"
}

# compare NAME OURS_CMD PEER_CMD: alternates the two commands BENCH_RUNS times
# (after one unmeasured warm-up of each) and prints one table row.
compare() {
  local name=$1 ours=$2 peer=$3 i
  : >"$bench_tmp/ours" && : >"$bench_tmp/peer"
  measure "$ours" >/dev/null && measure "$peer" >/dev/null
  for i in $(seq "$BENCH_RUNS"); do
    measure "$ours" >>"$bench_tmp/ours"
    measure "$peer" >>"$bench_tmp/peer"
  done
  local os ps om pm
  os=$(cut -d' ' -f1 "$bench_tmp/ours" | median)
  ps=$(cut -d' ' -f1 "$bench_tmp/peer" | median)
  om=$(cut -d' ' -f2 "$bench_tmp/ours" | median)
  pm=$(cut -d' ' -f2 "$bench_tmp/peer" | median)
  awk -v n="$name" -v os="$os" -v ps="$ps" -v om="$om" -v pm="$pm" 'BEGIN {
    printf "%-44s | %8.3f | %8.3f | %6.2f | %8.1f | %8.1f | %6.2f\n",
      n, os, ps, os / ps, om / 1024, pm / 1024, om / pm }'
}

# ratio_row NAME TARGET: the wall-time ratio ours / peer of the last compare,
# against a target it must not exceed.
ratio_row() {
  local os ps
  os=$(cut -d' ' -f1 "$bench_tmp/ours" | median)
  ps=$(cut -d' ' -f1 "$bench_tmp/peer" | median)
  awk -v n="$1" -v o="$os" -v p="$ps" -v t="$2" 'BEGIN {
    printf "%-44s | ratio %.2f, target <= %.2f: %s\n", n, o / p, t, (o <= t * p ? "kept" : "MISSED") }'
}

# bytes_read FILE CMD: bytes the command reads from FILE (read system calls on
# descriptors open on FILE, counted with strace).
bytes_read() {
  local file=$1 cmd=$2
  strace -f -y -e trace=read,pread64,readv,preadv -o "$bench_tmp/strace" sh -c "$cmd" >/dev/null 2>&1
  grep -F "<$(readlink -f "$file")>" "$bench_tmp/strace" | awk -F'= ' '$NF > 0 { s += $NF } END { print s + 0 }'
}

# photo_most_pixels DIR: the photo with the most pixels (by our own probe).
photo_most_pixels() {
  { "$bench_bin/triptona-cli" probe "$1"/*.jpg 2>/dev/null || true; } |
    awk '{ split($1, d, "x"); print d[1] * d[2], $3 }' | sort -n | tail -n1 | cut -d' ' -f2
}

# photo_largest_file DIR: the photo with the most bytes.
photo_largest_file() {
  ls -S "$1"/*.jpg | head -n1
}
