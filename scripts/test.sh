#!/usr/bin/env bash
# Sets everything up, builds, and runs every test (GUI and OpenGL tests under Xvfb when no display).
# Usage: scripts/test.sh [extra ctest arguments]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TAVRO_BUILD_DIR:-$root/build/test}"

bash "$root/scripts/setup.sh"

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/tavro-ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRO_HARDENED=ON
cmake --build "$build" --parallel "$(nproc)"

# Tests never touch the user's folders: caches, runtime files and settings go under the build folder.
export XDG_CACHE_HOME="$build/xdg-cache"
export XDG_RUNTIME_DIR="$build/xdg-runtime"
export XDG_CONFIG_HOME="$build/xdg-config"
export MESA_SHADER_CACHE_DISABLE=true
mkdir -p "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

run_ctest=(ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600 "$@")
if [ -z "${DISPLAY:-}" ]; then
  # Test programs come and go on the one display; an X server that resets whenever its last client
  # leaves drops a program connecting meanwhile, so this one never resets.
  xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" "${run_ctest[@]}"
else
  "${run_ctest[@]}"
fi

# The file readers meet hostile input: fuzz each for a short, bounded time.
bash "$root/scripts/fuzz.sh" "${TAVRO_FUZZ_SECONDS:-60}"
