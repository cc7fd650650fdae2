#!/usr/bin/env bash
# Runs every test program of the Windows build (scripts/windows/build.sh)
# under wine, on Qt's offscreen platform, then each subcommand of the zipped
# triptona-cli.exe once as a script calls it (scripts/windows/cli-test.sh),
# and ends with one line
#   N passed, N failed
# counting test cases and checks of the zipped program (a test program that
# ends without its summary counts as one failure). Skipped cases are listed
# with their reason. Exits non-zero on any failure. TRIPTONA_WIN_CACHE names
# the libraries' folder as for build.sh.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cache=${TRIPTONA_WIN_CACHE:-$HOME/.cache/triptona-win}
bin=$root/build/windows/tree/bin
if ! ls "$bin"/*_tests.exe >/dev/null 2>&1; then
    echo "Keine Windows-Testprogramme in $bin: zuerst scripts/windows/build.sh" >&2
    exit 2
fi
"$root/scripts/install-deps.sh" windows || exit 2

wine=/usr/lib/wine/wine64
export WINEPREFIX=$cache/wine WINEARCH=win64 WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$wine" wineboot --init >/dev/null 2>&1
fi
# Windows' dialog face, as every Windows has it (wine's own Tahoma), so that a
# program started in this prefix looks as it does there.
fonts=$WINEPREFIX/drive_c/windows/Fonts
if [ -d "$fonts" ] && [ ! -f "$fonts/tahoma.ttf" ]; then
    cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$fonts/"
fi

# A Linux path as wine's drive Z: sees it.
winpath() { printf 'Z:%s' "${1//\//\\}"; }
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
WINEPATH="$(winpath "$cache/qt-6.4.2/bin");$(winpath "$cache/libjpeg-turbo/bin")"
for lib in exiv2 expat zlib libtiff libde265 libheif; do
    WINEPATH+=";$(winpath "$cache/$lib/bin")"
done
WINEPATH+=";$(winpath "$gcc_dir");$(winpath /usr/x86_64-w64-mingw32/lib)"
export WINEPATH
# wine keeps QT_* variables from Windows programs unless they come as WINEQT_*.
# Offscreen, Qt for Windows finds no fonts of its own: it gets DejaVu, the
# face the Linux tests see.
export WINEQT_QPA_PLATFORM=offscreen
WINEQT_QPA_FONTDIR=$(winpath /usr/share/fonts/truetype/dejavu)
export WINEQT_QPA_FONTDIR

logs=$root/build/windows/test-logs
mkdir -p "$logs"
passed=0
failed=0
for exe in "$bin"/*_tests.exe; do
    name=$(basename "$exe" .exe)
    log=$logs/$name.log
    (cd "$bin" && "$wine" "$exe" --gtest_color=no) >"$log" 2>&1
    rc=$?
    # Per-case result lines carry the time; the summary's do not.
    p=$(grep -cE '^\[       OK \] [^ ]+ \([0-9]+ ms\)' "$log")
    f=$(grep -cE '^\[  FAILED  \] [^ ]+ \([0-9]+ ms\)' "$log")
    s=$(grep -cE '^\[  SKIPPED \] [^ ]+ \([0-9]+ ms\)' "$log")
    if [ "$rc" -ne 0 ] && [ "$rc" -ne 77 ] && [ "$f" -eq 0 ]; then
        f=1
        echo "$name: beendet mit Code $rc ohne Ergebnis eines Falls (Protokoll: $log)"
        tail -n 20 "$log"
    elif ! grep -qE '^\[==========\] [0-9]+ tests? from .* ran\.' "$log"; then
        # Ended without its summary (a crash wine reports and then ends
        # with code 0): the cases after the last result never ran.
        f=$((f + 1))
        echo "$name: endete ohne Zusammenfassung, Code $rc (Protokoll: $log)"
        grep -E '^\[ RUN      \]' "$log" | tail -n 1
    fi
    passed=$((passed + p))
    failed=$((failed + f))
    printf '%-16s %4d passed, %d failed, %d skipped\n' "$name" "$p" "$f" "$s"
    grep -E '^\[  FAILED  \] [^ ]+ \([0-9]+ ms\)' "$log" | sed 's/^/    /'
    # A skipped case's reason is printed just before its result line.
    awk '/^\[ RUN      \]/ { reason = "" }
         /^\[  SKIPPED \] [^ ]+ \([0-9]+ ms\)/ { print "    skipped " $4 ":" reason; next }
         !/^\[/ && NF { reason = reason " " $0 }' "$log"
done
# The zipped command-line program, unpacked, without the build's libraries;
# under Xvfb, so that a box waiting for OK would show (and hang until the
# check's time limit) as it does on Windows.
zip=$root/build/windows/triptona-1.0-windows-x64.zip
if [ -f "$zip" ]; then
    cli_log=$logs/triptona-cli.log
    xvfb-run -a -s '-screen 0 1024x768x24' "$root/scripts/windows/cli-test.sh" "$zip" \
        >"$cli_log" 2>&1
    p=$(grep -c '^passed ' "$cli_log")
    f=$(grep -c '^FAILED ' "$cli_log")
    if [ "$p" -eq 0 ] && [ "$f" -eq 0 ]; then
        f=1
        echo "triptona-cli.exe: keine Prüfung gelaufen (Protokoll: $cli_log)"
        tail -n 20 "$cli_log"
    fi
    passed=$((passed + p))
    failed=$((failed + f))
    printf '%-16s %4d passed, %d failed\n' "triptona-cli.exe" "$p" "$f"
    awk '/^FAILED / { shown = 1; print "    " $0; next }
         /^    / { if (shown) print "    " $0; next }
         { shown = 0 }' "$cli_log"
else
    failed=$((failed + 1))
    echo "triptona-cli.exe: $zip fehlt (zuerst scripts/windows/build.sh)"
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
