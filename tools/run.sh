#!/bin/sh
# Installs what is missing, builds the program and starts it from the
# repository root, so that it finds db/db1 and db/db2.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc 2>/dev/null || echo 2)" --target horone horone-convert
exec build/ui/horone
