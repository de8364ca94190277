#!/usr/bin/env bash
# Installs what is missing, builds, starts the local demo server on
# 127.0.0.1:8000 and opens the app against it. Extra arguments go to the app
# (for example a "tvl:" link).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh default

build=build/default
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$(mktemp -d)"
  chmod 700 "$XDG_RUNTIME_DIR"
fi
"$build/tools/demo_server/demo_server" --port 8000 &
demo_pid=$!
trap 'kill "$demo_pid" 2>/dev/null || true' EXIT

# Register the "tvl" link handler for this user.
applications="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$applications"
sed "s|^Exec=.*|Exec=$PWD/$build/src/host/Tavelin %u|" "$build/src/host/linux/tavelin.desktop" \
  > "$applications/tavelin.desktop"
command -v xdg-mime >/dev/null 2>&1 && xdg-mime default tavelin.desktop x-scheme-handler/tvl || true

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec_prefix=(xvfb-run -a -s "-screen 0 1400x900x24")
else
  exec_prefix=()
fi
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec_prefix=(dbus-run-session -- "${exec_prefix[@]}")
fi
"${exec_prefix[@]}" "$build/src/host/Tavelin" "$@"
