#!/usr/bin/env bash
# Builds, once, the Windows libraries the cross build links against:
# Qt 6.4.2 (Core, Gui, Widgets, Concurrent), libjpeg-turbo and GoogleTest,
# all from Debian's source packages, into ~/.cache/triptona-win.
# A part is rebuilt only when its recipe (its options below and the toolchain
# file) changed.
# Usage: scripts/windows/cache.sh            (prints the cache folder last)
# TRIPTONA_WIN_CACHE_ONLY=1: fail instead of building a missing or stale part.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${TRIPTONA_WIN_CACHE:-$HOME/.cache/triptona-win}
qt=$cache/qt-6.4.2
jpeg=$cache/libjpeg-turbo
gtest=$cache/googletest
src=$cache/src
toolchain=$here/mingw-toolchain.cmake
jobs=$(nproc)

"$here/../install-deps.sh" windows

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# Source packages come from the archive the machine already uses.
src_list=/etc/apt/sources.list.d/triptona-deb-src.sources
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ /etc/apt/sources.list 2>/dev/null; then
    origin=/etc/apt/sources.list.d/debian.sources
    sed 's/^Types: deb$/Types: deb-src/' "$origin" | $sudo tee "$src_list" >/dev/null
    $sudo apt-get update -qq
fi

# recipe_of OPTION...: a short hash of the options and the toolchain file.
recipe_of() { { printf '%s\n' "$@"; cat "$toolchain"; } | sha256sum | cut -c1-16; }
fresh() {
    [ -f "$1/.recipe" ] && [ "$(cat "$1/.recipe")" = "$2" ] && return 0
    # CI uses the cache only as it is: it never builds Qt.
    if [ -n "${TRIPTONA_WIN_CACHE_ONLY:-}" ]; then
        echo "Windows-Bibliotheken: $1 fehlt oder ist veraltet (TRIPTONA_WIN_CACHE_ONLY)" >&2
        exit 3
    fi
    return 1
}

fetch() { # package -> prints the unpacked source folder
    local pkg=$1
    mkdir -p "$src/$pkg"
    if ! ls -d "$src/$pkg"/*/ >/dev/null 2>&1; then
        (cd "$src/$pkg" && apt-get source -qq "$pkg" >/dev/null 2>&1)
    fi
    ls -d "$src/$pkg"/*/ | head -1
}

cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release)

# SIMD as on Linux (nasm assembles it).
jpeg_options=(-DENABLE_SHARED=ON -DENABLE_STATIC=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF
              -DWITH_SIMD=ON -DCMAKE_ASM_NASM_COMPILER=nasm)
recipe=$(recipe_of libjpeg-turbo "${jpeg_options[@]}")
if ! fresh "$jpeg" "$recipe"; then
    echo "Windows-Bibliotheken: libjpeg-turbo wird gebaut"
    s=$(fetch libjpeg-turbo)
    rm -rf "$cache/build-jpeg" "$jpeg"
    cmake -S "$s" -B "$cache/build-jpeg" "${cross[@]}" -DCMAKE_INSTALL_PREFIX="$jpeg" \
        "${jpeg_options[@]}" >/dev/null
    cmake --build "$cache/build-jpeg" -j "$jobs" >/dev/null
    cmake --install "$cache/build-jpeg" >/dev/null
    echo "$recipe" >"$jpeg/.recipe"
fi

gtest_options=(-DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF)
recipe=$(recipe_of googletest "${gtest_options[@]}")
if ! fresh "$gtest" "$recipe"; then
    echo "Windows-Bibliotheken: GoogleTest wird gebaut"
    s=$(fetch googletest)
    rm -rf "$cache/build-gtest" "$gtest"
    cmake -S "$s" -B "$cache/build-gtest" "${cross[@]}" -DCMAKE_INSTALL_PREFIX="$gtest" \
        "${gtest_options[@]}" >/dev/null
    cmake --build "$cache/build-gtest" -j "$jobs" >/dev/null
    cmake --install "$cache/build-gtest" >/dev/null
    echo "$recipe" >"$gtest/.recipe"
fi

# OpenGL stays on: the Windows platform plugin of 6.4.2 does not compile
# without it (qwindowswindow.cpp uses QOpenGLContext unguarded).
qt_options=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF -DQT_BUILD_MANUAL_TESTS=OFF
    -DFEATURE_icu=OFF -DFEATURE_tabletevent=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF)
recipe=$(recipe_of qt6-base "${qt_options[@]}")
if ! fresh "$qt" "$recipe"; then
    echo "Windows-Bibliotheken: Qt 6.4.2 wird gebaut (einmalig, etwa 45 Minuten auf 2 Kernen)"
    s=$(fetch qt6-base)
    rm -rf "$cache/build-qt" "$qt"
    cmake -S "$s" -B "$cache/build-qt" "${cross[@]}" -DCMAKE_INSTALL_PREFIX="$qt" \
        "${qt_options[@]}" >"$cache/qt-configure.log"
    cmake --build "$cache/build-qt" -j "$jobs" >"$cache/qt-build.log"
    cmake --install "$cache/build-qt" >/dev/null
    echo "$recipe" >"$qt/.recipe"
    rm -rf "$cache/build-qt"
fi

echo "$cache"
