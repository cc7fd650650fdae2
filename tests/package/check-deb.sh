#!/usr/bin/env bash
# Makes the Debian package from the build tree BUILD with the project's CPack
# settings, unpacks it with dpkg -x into a scratch root and checks it: the file
# name, the exact file list, the dependencies, no RUNPATH, the desktop entry
# and the metainfo validated, and the installed command-line program runs.
# Exits 77 (skipped) when a Debian tool is missing.
# Usage: check-deb.sh BUILD NAME VERSION
set -euo pipefail
build=$1 name=$2 version=$3

for tool in cpack dpkg dpkg-deb dpkg-shlibdeps readelf desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing (scripts/install-deps.sh test installs it)"
    exit 77
  fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

# The build tree is built already; cpack only installs it into its staging root.
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  fail "cpack"
fi
deb=$scratch/out/${name}_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$scratch/out")"

root=$scratch/root
dpkg -x "$deb" "$root"
files=$(cd "$root" && find . ! -type d | sort)
expected="./usr/bin/triptona
./usr/bin/triptona-cli
./usr/share/applications/org.petrovia.Triptona.desktop
./usr/share/doc/triptona/copyright
./usr/share/icons/hicolor/scalable/apps/org.petrovia.Triptona.svg
./usr/share/metainfo/org.petrovia.Triptona.metainfo.xml
./usr/share/triptona/installed
./usr/share/triptona/loaded.bmp
./usr/share/triptona/notloaded.bmp
./usr/share/triptona/ready.bmp"
if [ "$files" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$files") || true
  fail "file list (< expected, > in the package)"
fi

depends=$(dpkg-deb -f "$deb" Depends)
for dep in qt6-translations-l10n qt6-qpa-plugins libqt6widgets6 libjpeg62-turbo libc6; do
  grep -q "\b$dep\b" <<<"$depends" || fail "Depends lacks $dep: $depends"
done

for program in triptona triptona-cli; do
  [ -x "$root/usr/bin/$program" ] || fail "$program is not executable"
  if readelf -d "$root/usr/bin/$program" | grep -E 'RUNPATH|RPATH'; then
    fail "$program carries a RUNPATH"
  fi
done

desktop-file-validate "$root/usr/share/applications/org.petrovia.Triptona.desktop" \
  || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.petrovia.Triptona.metainfo.xml" \
  || fail "appstreamcli validate"

# The command-line program starts from the package's copy and lists its subcommands.
usage=$("$root/usr/bin/triptona-cli" 2>&1 || true)
grep -q "compose" <<<"$usage" || fail "triptona-cli from the package: $usage"

echo "$(basename "$deb"): $(wc -l <<<"$files") files, Depends: $depends"
