#!/usr/bin/env bash
# Sets everything up, builds (Release) and starts the application with the given arguments.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TAVRO_BUILD_DIR:-$root/build/release}"

bash "$root/scripts/setup.sh"

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/tavro-ccache}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRO_BUILD_TESTS=OFF -DTAVRO_BUILD_BENCH=OFF
cmake --build "$build" --parallel "$(nproc)"

app="$build/src/3DTavroViewer"
if [ ! -x "$app" ]; then
  echo "run: the libraries are built; the application itself does not exist yet."
  exit 0
fi
exec "$app" "$@"
