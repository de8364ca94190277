#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   scripts/run-tests.sh [preset]     (default, or sanitize)
set -euo pipefail
cd "$(dirname "$0")/.."
PRESET="${1:-default}"
scripts/install-deps.sh
scripts/build.sh "$PRESET"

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
