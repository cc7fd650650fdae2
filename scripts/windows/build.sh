#!/usr/bin/env bash
# Cross-builds Triptona for 64-bit Windows and packs the portable folder:
#   build/windows/triptona-1.0-windows-x64.zip
# holding triptona.exe, triptona-cli.exe, the Qt and runtime DLLs, the
# platform and style plugins, Qt's German texts, the state bitmaps and the
# libraries' licence texts (licenses/).
# Installs what it needs and builds the Windows libraries once
# (scripts/windows/cache.sh, about 45 minutes the first time). The test
# programs are built beside the program in build/windows/tree/bin; run them
# with scripts/windows/test.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cache=$("$root/scripts/windows/cache.sh" | tail -n1)
qt=$cache/qt-6.4.2
out=$root/build/windows
tree=$out/tree
prefixes="$qt;$cache/libjpeg-turbo;$cache/lcms2;$cache/zlib;$cache/expat;$cache/exiv2"
prefixes+=";$cache/libtiff;$cache/libde265;$cache/libheif;$cache/googletest"
# pkg-config (Little CMS, libtiff, libheif and what their .pc files require)
# searches these prefixes only, never the host's folders.
pc_dirs=""
IFS=';' read -ra prefix_list <<<"$prefixes"
for p in "${prefix_list[@]}"; do
    pc_dirs+="${pc_dirs:+:}$p/lib/pkgconfig:$p/share/pkgconfig"
done

PKG_CONFIG_LIBDIR="$pc_dirs" PKG_CONFIG_PATH="" TRIPTONA_WIN_PREFIXES="$prefixes" \
    cmake -S "$root" -B "$tree" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/scripts/windows/mingw-toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefixes" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DTRIPTONA_BUILD_TESTS=ON >/dev/null
cmake --build "$tree"

# The portable folder: what the program needs to start on a bare Windows.
name=triptona-1.0-windows-x64
stage=$out/$name
rm -rf "$stage" "$out/$name.zip"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/translations"
cp "$tree/bin/triptona.exe" "$tree/bin/triptona-cli.exe" "$tree"/bin/*.bmp "$stage/"
for dll in Qt6Core Qt6Gui Qt6Widgets; do
    cp "$qt/bin/$dll.dll" "$stage/"
done
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
cp "$cache/libjpeg-turbo/bin/libjpeg-62.dll" "$stage/"
cp "$cache/exiv2/bin/libexiv2.dll" "$cache/expat/bin/libexpat-1.dll" "$cache/zlib/bin/libzlib.dll" "$stage/"
cp "$cache/libtiff/bin/libtiff.dll" "$cache/libheif/bin/libheif.dll" "$cache/libde265/bin/libde265.dll" "$stage/"
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
for dll in libstdc++-6.dll libgcc_s_seh-1.dll; do
    cp "$gcc_dir/$dll" "$stage/"
done
cp /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$stage/"
cp /usr/share/qt6/translations/qtbase_de.qm "$stage/translations/"
# The licence texts of every library in the folder (Little CMS is linked into
# the programs), as Debian states them for the sources they are built from.
cp "$root/LICENSE" "$stage/LICENSE.txt" # Triptona's own: GPL-3.0-or-later
mkdir -p "$stage/licenses"
for entry in Qt:libqt6core6 libjpeg-turbo:libjpeg62-turbo Little-CMS-2:liblcms2-2 \
    exiv2:libexiv2-27 expat:libexpat1 zlib:zlib1g libtiff:libtiff6 libheif:libheif1 libde265:libde265-0 \
    GCC-runtime:gcc-mingw-w64-x86-64-posix-runtime MinGW-w64-winpthreads:mingw-w64-x86-64-dev; do
    cp "/usr/share/doc/${entry#*:}/copyright" "$stage/licenses/${entry%%:*}.txt"
done
x86_64-w64-mingw32-strip "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll

(cd "$out" && zip -qr9 "$name.zip" "$name")
echo "$out/$name.zip ($(du -k "$out/$name.zip" | cut -f1) kB)"
