#!/usr/bin/env bash
# Runs a command on an X display of its own: a fresh Xvfb whose number the server picks itself, so that
# servers started side by side never collide. A test that types into its window needs the keyboard focus,
# which on a display shared with other test programs their windows can take at any moment.
# Usage: scripts/own_display.sh command [arguments...]
set -u
ready=$(mktemp)
trap 'rm -f "$ready"' EXIT
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$ready" >/dev/null 2>&1 &
server=$!
for _ in $(seq 200); do
  [ -s "$ready" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "own_display: Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.05
done
if [ ! -s "$ready" ]; then
  echo "own_display: Xvfb gave no display" >&2
  kill "$server" 2>/dev/null
  exit 1
fi
DISPLAY=":$(head -n 1 "$ready")" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
