#!/usr/bin/env bash
# Configures and builds one CMake preset (default: "default").
set -euo pipefail
cd "$(dirname "$0")/.."
PRESET="${1:-default}"

# ccache keys on paths relative to this folder, so a clone in another folder
# (CI clones afresh every time) hits what an earlier clone compiled. The
# sloppiness lets it cache the compilations that use precompiled headers.
# Depend mode takes the headers from the compiler's own dependency file: a
# miss costs the compilation alone, not a preprocessor run before it.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_DEPEND=1

cmake --preset "$PRESET" >/dev/null
cmake --build --preset "$PRESET" -j"${TAVELIN_JOBS:-$(nproc)}"
