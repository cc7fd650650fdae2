#!/usr/bin/env bash
# Renews docs/screenshot.png and docs/screenshot-en.png, the main window in
# German and in English as the README shows it: builds
# the program like ./run, copies it into a scratch program folder (portable
# mode) with a settings file, an original folder of generated fossil photos
# and three saved views, starts it under Xvfb on a screen of the window's size
# and takes the picture once the window has stopped changing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run screenshot
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRIPTONA_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target triptona triptona_data >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
program=$scratch/Triptona
mkdir -p "$program/temp" "$scratch/Originale" "$scratch/Ausgabe" "$scratch/cache"
cp build/release/bin/triptona build/release/bin/*.bmp "$program/"

# fossil OUT WIDTH HEIGHT SEED TINT: a stone slab with an ammonite on it.
fossil() {
  local out=$1 w=$2 h=$3 seed=$4 tint=$5 draw
  draw=$(awk -v cx=$((w / 2)) -v cy=$((h / 2)) -v s=$((h / 60)) -v ph="$seed" 'BEGIN {
    pi = 3.14159265
    for (t = 0.3; t < 6 * pi; t += 0.04) {
      r1 = s * exp(0.17 * t); r2 = s * exp(0.17 * (t + 0.04))
      printf "line %.1f,%.1f %.1f,%.1f ", cx + r1 * cos(t + ph), cy + r1 * sin(t + ph),
        cx + r2 * cos(t + 0.04 + ph), cy + r2 * sin(t + 0.04 + ph)
    }
    for (t = 3 * pi; t < 6 * pi; t += 0.16) {
      r1 = s * exp(0.17 * (t - 2 * pi)); r2 = s * exp(0.17 * t)
      printf "line %.1f,%.1f %.1f,%.1f ", cx + r1 * cos(t + ph), cy + r1 * sin(t + ph),
        cx + r2 * cos(t + ph), cy + r2 * sin(t + ph)
    }
  }')
  convert -seed "$seed" -size "${w}x${h}" plasma:grey75-grey45 -colorspace Gray -blur 0x2 \
    -stroke '#3a3a3a' -strokewidth $((h / 120)) -draw "$draw" -blur 0x0.7 \
    -colorspace sRGB -type TrueColor -fill "$tint" -tint 60 -quality 90 "$out"
}
tints=('#b08850' '#8c7a60' '#a07040' '#907860' '#b89870' '#806850')
for i in 0 1 2 3 4 5; do
  fossil "$scratch/Originale/Ammonit_$((i + 1)).jpg" 1200 900 "$((i + 1))" "${tints[$i]}"
done
cp "$scratch/Originale/Ammonit_1.jpg" "$program/temp/links.jpg"
cp "$scratch/Originale/Ammonit_2.jpg" "$program/temp/mitte.jpg"
cp "$scratch/Originale/Ammonit_3.jpg" "$program/temp/rechts.jpg"
printf '[directories]\r\nin=%s/\r\nout=%s/\r\n[THB]\r\nsize=1\r\n[Copyright]\r\nName=(c) Mia Muster\r\nUser=mia\r\n' \
  "$scratch/Originale" "$scratch/Ausgabe" >"$program/kombi.ini"

# Runs inside Xvfb: start the program, wait (up to 60 s) until two pictures of
# the screen taken a second apart agree and show more than a blank screen.
cat >"$scratch/shoot.sh" <<'SHOOT'
set -eu
"$1/triptona" --lang "$3" & pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
last=""
for _ in $(seq 60); do
  sleep 1
  import -window root "$2.new.png"
  now=$(convert "$2.new.png" -format '%#' info:)
  blank=$(convert "$2.new.png" -format '%[fx:standard_deviation < 0.01]' info:)
  if [ "$blank" = 0 ] && [ "$now" = "$last" ]; then
    mv "$2.new.png" "$2"
    exit 0
  fi
  last=$now
done
echo "the window did not settle within 60 s" >&2
exit 1
SHOOT
mkdir -p docs
for lang in de en; do
  shot=docs/screenshot.png
  [ "$lang" = de ] || shot=docs/screenshot-$lang.png
  XDG_CACHE_HOME=$scratch/cache xvfb-run -a -s '-screen 0 1024x768x24' \
    bash "$scratch/shoot.sh" "$program" "$scratch/shot.png" "$lang"
  convert "$scratch/shot.png" -strip -colors 256 PNG8:"$shot"
  echo "$shot: $(identify -format '%wx%h' "$shot"), $(stat -c %s "$shot") bytes"
done
