#!/usr/bin/env bash
# Makes the Debian package build/install/triptona_<version>_<arch>.deb:
# installs what is missing, builds in Release mode in a folder of its own
# (./run keeps build/release, ./test build/test), without the tests, and runs
# cpack. Install it with: sudo apt-get install ./build/install/triptona_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package
cmake -S . -B build/install -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRIPTONA_BUILD_TESTS=OFF >/dev/null
cmake --build build/install
cd build/install
cpack -G DEB
