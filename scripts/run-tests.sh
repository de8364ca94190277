#!/usr/bin/env bash
# Installs what is missing, builds the test tree and runs every test there.
#   scripts/run-tests.sh [preset]     (default: sanitize)
# The "sanitize" tree is the one test tree: the app, the tests and the
# benchmarks built with AddressSanitizer + UndefinedBehaviorSanitizer; every
# test runs in it, the fuzz targets included.
set -euo pipefail
cd "$(dirname "$0")/.."
PRESET="${1:-sanitize}"
scripts/install-deps.sh
scripts/build.sh "$PRESET"

# The fuzz targets are built by a test (with clang): same ccache keys.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CCACHE_DEPEND=1

runtime_dir="$(mktemp -d)"
chmod 700 "$runtime_dir"
export XDG_RUNTIME_DIR="$runtime_dir"

# The keychain tests talk to a real keyring in a private D-Bus session, kept
# in a fresh folder so that no earlier keyring (or its password) is in the way.
# TAVELIN_TEST_KEYRING=1 tells them a keyring was started: one that does not
# work fails them instead of skipping them.
keyring_home="$(mktemp -d)"
exec dbus-run-session -- env XDG_DATA_HOME="$keyring_home" TAVELIN_TEST_KEYRING=1 bash -c '
  printf "tavelin-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
  exec ctest --preset "$0"
' "$PRESET"
