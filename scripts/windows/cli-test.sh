#!/usr/bin/env bash
# The zipped triptona-cli.exe as a script on a bare Windows calls it: unpacked
# from the zip and started with nothing but its own folder (no libraries of
# the build on the path, no Qt platform chosen), each subcommand once on
# files in a folder whose name has a blank and an umlaut. Prints one line
# "passed NAME" or "FAILED NAME: reason" per check. A message box waiting for
# OK would hang the call: every call ends after 120 s at the latest.
# Run by scripts/windows/test.sh (under Xvfb, so that a box could appear).
# Usage: cli-test.sh ZIP   (WINEPREFIX as test.sh sets it)
set -uo pipefail
zip=$1
wine=/usr/lib/wine/wine64
export LC_ALL=C.UTF-8 WINEDEBUG=-all
# A script on Windows chooses no Qt platform and has no build libraries.
unset WINEQT_QPA_PLATFORM WINEQT_QPA_FONTDIR WINEPATH QT_QPA_PLATFORM

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unzip -q "$zip" -d "$scratch" || { echo "FAILED unzip: $zip"; exit 1; }
cli=$(ls "$scratch"/*/triptona-cli.exe)
dir="$scratch/Mein Ordner ä"
mkdir -p "$dir"
# Three views of 800 x 600 (the right one 800 x 500) as a camera writes them.
convert -size 800x600 gradient:navy-orange -quality 92 "$dir/links.jpg"
convert -size 800x600 plasma:fractal -seed 3 -quality 92 "$dir/mitte.jpg" 2>/dev/null ||
    convert -size 800x600 gradient:green-white -quality 92 "$dir/mitte.jpg"
convert -size 800x500 gradient:white-maroon -quality 92 "$dir/rechts.jpg"

winpath() { printf 'Z:%s' "${1//\//\\}"; }
w() { winpath "$dir/$1"; }

# run NAME ARG...: the CLI (in German unless ARG names --lang) with its output
# in $out, its errors in $err, its exit code in $rc; the variables in the array
# extra_env are set for it.
extra_env=()
run() {
    local name=$1
    shift
    # German, as the checks below read it, unless the call names a language.
    [[ " $* " == *" --lang "* ]] || set -- --lang de "$@"
    (cd "$dir" && env "${extra_env[@]}" timeout 120 "$wine" "$cli" "$@") \
        >"$scratch/$name.out" 2>"$scratch/$name.err"
    rc=$?
    out=$(tr -d '\r' <"$scratch/$name.out")
    err=$(tr -d '\r' <"$scratch/$name.err")
}

# check NAME CONDITION-TEXT: one line for the check just run; passes when the
# call ended with 0, printed nothing on errors and every given test holds.
check() {
    local name=$1
    shift
    local why=""
    if [ "$rc" -eq 124 ]; then
        why="hängt (nach 120 s beendet; wartet ein Fenster auf OK?)"
    elif [ "$rc" -ne 0 ]; then
        why="Code $rc"
    elif [ -n "$err" ]; then
        why="Fehlerausgabe nicht leer"
    else
        for test in "$@"; do
            eval "$test" || { why="nicht erfüllt: $test"; break; }
        done
    fi
    if [ -z "$why" ]; then
        echo "passed $name"
    else
        echo "FAILED $name: $why"
        printf '    out: %s\n    err: %s\n' "$out" "$err" | head -n 12
    fi
}

# Every library in the folder comes with its licence text.
rc=0 out="" err=""
check licences '[ -s "$(dirname "$cli")/LICENSE.txt" ]' \
    '[ -s "$(dirname "$cli")/licenses/Qt.txt" ]' \
    '[ -s "$(dirname "$cli")/licenses/libjpeg-turbo.txt" ]' \
    '[ -s "$(dirname "$cli")/licenses/Little-CMS-2.txt" ]' \
    '[ -s "$(dirname "$cli")/licenses/exiv2.txt" ]' \
    '[ -s "$(dirname "$cli")/licenses/expat.txt" ]' \
    '[ -s "$(dirname "$cli")/licenses/zlib.txt" ]' \
    '[ -s "$(dirname "$cli")/licenses/libtiff.txt" ]' \
    '[ -s "$(dirname "$cli")/licenses/libheif.txt" ]' \
    '[ -s "$(dirname "$cli")/licenses/libde265.txt" ]' \
    '[ -s "$(dirname "$cli")/licenses/GCC-runtime.txt" ]' \
    '[ -s "$(dirname "$cli")/licenses/MinGW-w64-winpthreads.txt" ]'

# The program's English is built into it; German is its own.
run help-en --lang en --help
check help-en '[[ $out == "Usage: triptona-cli COMMAND"* ]]'
run help-de --lang de --help
check help-de '[[ $out == "Aufruf: triptona-cli BEFEHL"* ]]'

run probe probe "$(w links.jpg)" "$(w rechts.jpg)"
check probe '[[ $out == "800x600 "*"Mein Ordner ä"?"links.jpg"$'"'\\n'"'"800x500 "*"rechts.jpg" ]]'

run decode decode "$(w links.jpg)" --out "$(w dekodiert.jpg)" --quality 90
check decode '[[ $out == "800x600 "* ]]' '[ -s "$dir/dekodiert.jpg" ]'

run thumbs thumbs "$(w '')" --size 100 --out "$(w Miniaturen)"
check thumbs '[ "$out" = 4 ]' '[ -s "$dir/Miniaturen/links.png" ]' \
    '[ -s "$dir/Miniaturen/dekodiert.png" ]'

run crop crop "$(w links.jpg)" --rect 100,50,500,350 --out "$(w ausschnitt.jpg)"
check crop '[[ $out == *"ausschnitt.jpg: 400x300" ]]' '[ -s "$dir/ausschnitt.jpg" ]'

# The left view's scale rides through the composition into a bar of the export.
run calibrate calibrate "$(w links.jpg)" --px-per-mm 12,5
check calibrate '[[ $out == *"links.jpg: 12,5 Pixel/mm" ]]'

run compose compose --left "$(w links.jpg)" --middle "$(w mitte.jpg)" --right "$(w rechts.jpg)" \
    --arrangement row --adapt yes --max-edge 640 --yes --out "$(w komplett.jpg)"
# The program's offer to delete the views goes to the error output, answered.
offer=$'Kombinationsbild erstellt,\nsollen die Teilbilder jetzt gelöscht werden ? -> Ja'
[ "$err" = "$offer" ] && err=""
check compose '[[ $out == *"x600 800" ]]' '[ -s "$dir/komplett.jpg" ]'

# The stamp needs fonts: the export with a copyright line differs from the
# one without.
run export-plain export "$(w komplett.jpg)" --edge 640 --limit 120 --out "$(w ohne.jpg)"
check export-plain '[[ $out == "640x"* ]]' '[ -s "$dir/ohne.jpg" ]'
run export export "$(w komplett.jpg)" --edge 640 --limit 120 --copyright "(c) Mia Müller" \
    --anchor 800 --out "$(w export.jpg)"
check export '[[ $out == "640x"* ]]' '[ -s "$dir/export.jpg" ]' \
    '! cmp -s "$dir/ohne.jpg" "$dir/export.jpg"' '[[ $out == *"Maßstab : "*" mm = "*" Pixel bei "* ]]'

mkdir -p "$dir/Ausgabe"
run save save "$(w komplett.jpg)" --outdir "$(w Ausgabe)" --alias Mia --genus Ammonit \
    --locality Steinbruch --edge 640 --limit 120 --copyright "(c) Mia"
check save '[[ $out == *"Mein Ordner ä"*"Mia_Ammonit_Steinbruch_0.jpg"*"Maßstab : "* ]]' \
    '[ -s "$dir/Ausgabe/Mia_Ammonit_Steinbruch_0.jpg" ]'

# The owner's data in the file, umlauts intact, as exiftool reads it.
run save-owner save "$(w komplett.jpg)" --outdir "$(w Ausgabe)" --alias Jürgen \
    --genus Dactylioceras --locality Holzmaden --edge 640 --limit 80 --copyright "© Jürgen Müller"
owner_file="$dir/Ausgabe/Jürgen_Dactylioceras_Holzmaden_0.jpg"
check save-owner '[ -s "$owner_file" ]' \
    '[ "$(exiftool -s3 -EXIF:Copyright "$owner_file")" = "© Jürgen Müller" ]' \
    '[ "$(exiftool -s3 -XMP-dc:Rights "$owner_file")" = "© Jürgen Müller" ]' \
    '[ "$(exiftool -s3 -EXIF:Artist "$owner_file")" = "Jürgen" ]' \
    '[ "$(exiftool -s3 -XMP-dc:Description "$owner_file")" = "Dactylioceras, Holzmaden" ]'

# A phone's HEIC (with its thumbnail, as phones store it) and a focus
# stack's 16-bit TIFF, through libheif, libde265 and libtiff in the zip.
mkdir -p "$dir/Fotos"
convert -size 800x600 gradient:navy-orange -quality 92 "$scratch/handy.jpg"
heif-enc -q 80 -t 320 "$scratch/handy.jpg" -o "$dir/Fotos/IMG_0001.HEIC" >/dev/null
convert -size 800x600 gradient:white-maroon -depth 16 -compress lzw "$dir/Fotos/Stapel.tif"
run probe-types probe "$(w Fotos/IMG_0001.HEIC)" "$(w Fotos/Stapel.tif)"
check probe-types '[[ $out == "800x600 "*"IMG_0001.HEIC"$'"'\\n'"'"800x600 "*"Stapel.tif" ]]'
run thumbs-types thumbs "$(w Fotos)" --size 100 --out "$(w Fotos/Miniaturen)"
check thumbs-types '[ "$out" = 2 ]' '[ -s "$dir/Fotos/Miniaturen/IMG_0001.png" ]' \
    '[ -s "$dir/Fotos/Miniaturen/Stapel.png" ]'
run compose-types compose --left "$(w Fotos/IMG_0001.HEIC)" --middle "$(w Fotos/Stapel.tif)" \
    --arrangement row --adapt yes --max-edge 640 --yes --out "$(w Fotos/komplett.jpg)"
[ "$err" = "$offer" ] && err=""
check compose-types '[[ $out == "1600x600 800" ]]' '[ -s "$dir/Fotos/komplett.jpg" ]'

# A platform the zip does not ship ends with a message in the chosen
# language and code 1, not with a box that waits for OK.
extra_env=(WINEQT_QPA_PLATFORM=nichtda)
for lang in de:Qt-Plattform en:"Qt platform"; do
    run platform --lang "${lang%%:*}" export "$(w komplett.jpg)" --edge 640 --limit 120 \
        --out "$(w nie.jpg)"
    if [ "$rc" -eq 1 ] && [[ $err == *"${lang#*:}"* ]] && [ ! -e "$dir/nie.jpg" ]; then
        echo "passed platform-missing-${lang%%:*}"
    else
        echo "FAILED platform-missing-${lang%%:*}: Code $rc"
        printf '    err: %s\n' "$err" | head -n 8
    fi
done
extra_env=()
