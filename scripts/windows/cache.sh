#!/usr/bin/env bash
# Builds, once, the Windows libraries the cross build links against:
# Qt 6.4.2 (Core, Gui, Widgets), libjpeg-turbo, Little CMS 2, exiv2 with
# expat and zlib, libtiff, libheif with libde265, and GoogleTest, all from
# Debian's source packages, into ~/.cache/triptona-win.
# A part is rebuilt only when its recipe (its options below and the toolchain
# file) changed.
# Usage: scripts/windows/cache.sh            (prints the cache folder last)
# TRIPTONA_WIN_CACHE_ONLY=1: fail instead of building a missing or stale Qt;
# the other, small parts are built as usual.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${TRIPTONA_WIN_CACHE:-$HOME/.cache/triptona-win}
qt=$cache/qt-6.4.2
jpeg=$cache/libjpeg-turbo
gtest=$cache/googletest
lcms=$cache/lcms2
zlib=$cache/zlib
expat=$cache/expat
exiv2=$cache/exiv2
tiff=$cache/libtiff
de265=$cache/libde265
heif=$cache/libheif
src=$cache/src
toolchain=$here/mingw-toolchain.cmake
jobs=$(nproc)

"$here/../install-deps.sh" windows
# apt_get, apt_get_user: wait while another installation holds apt's lock.
. "$here/../apt.sh"

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# Source packages come from the archive the machine already uses.
src_list=/etc/apt/sources.list.d/triptona-deb-src.sources
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ /etc/apt/sources.list 2>/dev/null; then
    origin=/etc/apt/sources.list.d/debian.sources
    sed 's/^Types: deb$/Types: deb-src/' "$origin" | $sudo tee "$src_list" >/dev/null
    apt_get update -qq
fi

# recipe_of OPTION...: a short hash of the options and the toolchain file.
recipe_of() { { printf '%s\n' "$@"; cat "$toolchain"; } | sha256sum | cut -c1-16; }
fresh() {
    [ -f "$1/.recipe" ] && [ "$(cat "$1/.recipe")" = "$2" ] && return 0
    # CI never builds Qt (45 minutes); the small libraries (a minute or
    # less each) it builds when a cache made before them lacks them.
    if [ -n "${TRIPTONA_WIN_CACHE_ONLY:-}" ] && [ "$1" = "$qt" ]; then
        echo "Windows-Bibliotheken: $1 fehlt oder ist veraltet (TRIPTONA_WIN_CACHE_ONLY)" >&2
        exit 3
    fi
    return 1
}

fetch() { # package -> prints the unpacked source folder
    local pkg=$1
    mkdir -p "$src/$pkg"
    if ! ls -d "$src/$pkg"/*/ >/dev/null 2>&1; then
        # The newest source first; when the archive cannot deliver it (the
        # security archive has answered 404 for a file its index lists), the
        # other versions the index knows, newest first.
        if ! (cd "$src/$pkg" && apt_get_user source -qq "$pkg" >/dev/null 2>&1); then
            local version
            for version in $(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -urV); do
                rm -rf "${src:?}/$pkg"/*
                (cd "$src/$pkg" && apt_get_user source -qq "$pkg=$version" >/dev/null 2>&1) && break
            done
        fi
    fi
    ls -d "$src/$pkg"/*/ | head -1
}

cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release)

# build_part LABEL PACKAGE PREFIX OPTION...: builds the source package with
# CMake into PREFIX, unless PREFIX already holds the build of this recipe.
build_part() {
    local label=$1 package=$2 prefix=$3 name recipe s
    shift 3
    name=$(basename "$prefix")
    recipe=$(recipe_of "$package" "$@")
    if fresh "$prefix" "$recipe"; then
        return 0
    fi
    echo "Windows-Bibliotheken: $label wird gebaut"
    s=$(fetch "$package")
    local build=$cache/build-$name
    rm -rf "$prefix"
    # A build of the same recipe that was stopped (Qt takes 45 minutes) goes
    # on where it stopped; any other is started afresh.
    if [ "$(cat "$build/.recipe" 2>/dev/null)" != "$recipe" ]; then
        rm -rf "$build"
        cmake -S "$s${source_subdir:+/$source_subdir}" -B "$build" "${cross[@]}" -DCMAKE_INSTALL_PREFIX="$prefix" "$@" \
            >"$cache/$name-configure.log"
        echo "$recipe" >"$build/.recipe"
    else
        echo "Windows-Bibliotheken: $label wird fortgesetzt"
    fi
    cmake --build "$build" -j "$jobs" >>"$cache/$name-build.log"
    cmake --install "$build" >/dev/null
    echo "$recipe" >"$prefix/.recipe"
    rm -rf "$build"
}

# SIMD as on Linux (nasm assembles it).
build_part libjpeg-turbo libjpeg-turbo "$jpeg" \
    -DENABLE_SHARED=ON -DENABLE_STATIC=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF \
    -DWITH_SIMD=ON -DCMAKE_ASM_NASM_COMPILER=nasm

# build_autotools LABEL PACKAGE PREFIX OPTION...: the same for a source
# package built with its configure script (static, for the mingw host).
build_autotools() {
    local label=$1 package=$2 prefix=$3 name recipe s
    shift 3
    name=$(basename "$prefix")
    recipe=$(recipe_of "$package" autotools "$@")
    if fresh "$prefix" "$recipe"; then
        return 0
    fi
    echo "Windows-Bibliotheken: $label wird gebaut"
    s=$(fetch "$package")
    local build=$cache/build-$name
    rm -rf "$prefix" "$build"
    mkdir -p "$build"
    (cd "$build" && "$s/configure" --host=x86_64-w64-mingw32 --prefix="$prefix" "$@" \
        >"$cache/$name-configure.log")
    make -C "$build" -j "$jobs" >"$cache/$name-build.log"
    make -C "$build" install >/dev/null
    echo "$recipe" >"$prefix/.recipe"
    rm -rf "$build"
}

# Little CMS 2, static: only the program links it.
build_autotools "Little CMS 2" lcms2 "$lcms" --enable-static --disable-shared \
    --without-jpeg --without-tiff --without-zlib

# zlib, expat and exiv2 (EXIF and XMP in the stored picture), as DLLs.
# Debian's zlib source lacks the resource script its CMake build asks for on
# MinGW: a version resource of its own stands in. Debian's security patch to
# expat tests "XML_DTD == 1", which expat's CMake template defines empty.
if [ ! -f "$zlib/.recipe" ]; then
    s=$(fetch zlib)
    if [ ! -s "$s/win32/zlib1.rc" ]; then
        mkdir -p "$s/win32"
        printf '1 VERSIONINFO\nFILEVERSION 1,2,13,0\nBEGIN\nEND\n' >"$s/win32/zlib1.rc"
    fi
fi
build_part zlib zlib "$zlib"
if [ ! -f "$expat/.recipe" ]; then
    s=$(fetch expat)
    sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$s/expat/expat_config.h.cmake"
fi
# Debian's expat source is upstream's repository: the library is in expat/.
source_subdir=expat build_part expat expat "$expat" -DEXPAT_SHARED_LIBS=ON -DEXPAT_BUILD_TOOLS=OFF \
    -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF
# The toolchain file searches the prefixes this variable names.
TRIPTONA_WIN_PREFIXES="$zlib;$expat" build_part exiv2 exiv2 "$exiv2" \
    -DCMAKE_PREFIX_PATH="$zlib;$expat" -DBUILD_SHARED_LIBS=ON \
    -DEXIV2_ENABLE_XMP=ON -DEXIV2_ENABLE_NLS=OFF -DEXIV2_ENABLE_CURL=OFF \
    -DEXIV2_ENABLE_SSH=OFF -DEXIV2_ENABLE_VIDEO=OFF -DEXIV2_ENABLE_WEBREADY=OFF \
    -DEXIV2_BUILD_SAMPLES=OFF -DEXIV2_BUILD_EXIV2_COMMAND=OFF -DEXIV2_BUILD_UNIT_TESTS=OFF \
    -DEXIV2_BUILD_DOC=OFF

# libtiff (TIFF pictures), as a DLL on the cache's zlib: Deflate, LZW,
# PackBits and the other built-in codecs. Every codec that needs another
# library is off, and so is PixarLog (a film studios' format no camera or
# scanner writes, whose decoder has needed security fixes after the source the
# archive serves here), the C++ stream API, the tools, tests and documentation.
TRIPTONA_WIN_PREFIXES="$zlib" build_part libtiff tiff "$tiff" \
    -DCMAKE_PREFIX_PATH="$zlib" -DBUILD_SHARED_LIBS=ON \
    -Dzlib=ON -Dlzw=ON -Dpackbits=ON -Dpixarlog=OFF \
    -Djpeg=OFF -Dold-jpeg=OFF -Djpeg12=OFF -Djbig=OFF -Dlerc=OFF -Dlzma=OFF \
    -Dwebp=OFF -Dzstd=OFF -Dlibdeflate=OFF -Dtiff-opengl=OFF -Dcxx=OFF \
    -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF
# Without zlib found, libtiff builds all the same, but reads no Deflate. (grep
# reads all that objdump prints: grep -q would end the pipe early, and
# pipefail take that for a failure.)
if ! x86_64-w64-mingw32-objdump -p "$tiff"/bin/libtiff*.dll | grep 'DLL Name: libzlib' >/dev/null; then
    echo "Windows-Bibliotheken: libtiff ist ohne zlib gebaut (Protokoll: $cache/libtiff-configure.log)" >&2
    rm -f "$tiff/.recipe"
    exit 1
fi

# libheif (HEIC pictures) with libde265, its HEVC decoder, built in; both as
# DLLs. The options of libde265 only drop its example programs. libheif gets
# no other decoder, no encoder and no plugin loading; pkg-config sees only the
# cache, so that the host's libde265 or gdk-pixbuf is never taken.
build_part libde265 libde265 "$de265" -DBUILD_SHARED_LIBS=ON \
    -DENABLE_SDL=OFF -DENABLE_DECODER=OFF -DENABLE_ENCODER=OFF
PKG_CONFIG_LIBDIR="$de265/lib/pkgconfig" PKG_CONFIG_PATH="" TRIPTONA_WIN_PREFIXES="$de265" \
    build_part libheif libheif "$heif" \
    -DCMAKE_PREFIX_PATH="$de265" -DBUILD_SHARED_LIBS=ON -DENABLE_PLUGIN_LOADING=OFF \
    -DWITH_LIBDE265=ON -DWITH_LIBDE265_PLUGIN=OFF \
    -DWITH_X265=OFF -DWITH_DAV1D=OFF -DWITH_AOM_DECODER=OFF -DWITH_AOM_ENCODER=OFF \
    -DWITH_RAV1E=OFF -DWITH_SvtEnc=OFF -DWITH_EXAMPLES=OFF
# Without libde265 found, libheif builds all the same, but decodes no HEIC.
if ! x86_64-w64-mingw32-objdump -p "$heif"/bin/libheif*.dll | grep 'DLL Name: libde265' >/dev/null; then
    echo "Windows-Bibliotheken: libheif ist ohne libde265 gebaut (Protokoll: $cache/libheif-configure.log)" >&2
    rm -f "$heif/.recipe"
    exit 1
fi

# The project finds both by pkg-config, as libtiff-4 and libheif (the names
# of Debian's -dev packages on Linux): the cache must hold those .pc files.
for pc in "$tiff/lib/pkgconfig/libtiff-4.pc" "$heif/lib/pkgconfig/libheif.pc"; do
    if [ ! -f "$pc" ]; then
        echo "Windows-Bibliotheken: $pc fehlt" >&2
        exit 1
    fi
done

build_part GoogleTest googletest "$gtest" -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF

# OpenGL stays on: the Windows platform plugin of 6.4.2 does not compile
# without it (qwindowswindow.cpp uses QOpenGLContext unguarded).
build_part "Qt 6.4.2 (einmalig, etwa 45 Minuten auf 2 Kernen)" qt6-base "$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DQT_BUILD_BENCHMARKS=OFF -DQT_BUILD_MANUAL_TESTS=OFF \
    -DFEATURE_icu=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF

# Which Debian source each library was built from (the archive may have served
# an older version than its newest: see fetch).
for dsc in "$src"/*/*.dsc; do
    [ -e "$dsc" ] || continue
    base=$(basename "$dsc" .dsc)
    echo "Windows-Bibliotheken: ${base%%_*} aus der Debian-Quelle ${base#*_}"
done

echo "$cache"
