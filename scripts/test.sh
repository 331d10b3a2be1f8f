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
folders_under() {
  export XDG_CACHE_HOME="$1/xdg-cache"
  export XDG_RUNTIME_DIR="$1/xdg-runtime"
  export XDG_CONFIG_HOME="$1/xdg-config"
  mkdir -p "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}
folders_under "$build"
export MESA_SHADER_CACHE_DISABLE=true

# The test programs that need no display run once more, built in a folder of their own with the address
# and undefined-behaviour sanitizers (TAVRO_SANITIZE): a dangling read, a mismatched free, a leak or a
# signed overflow that happens not to crash stops its test. Only these programs and what they link are
# built; ccache keeps their objects apart from the plain build's by the flags. This build and the fuzz
# targets' run beside the main tests, a little behind them in priority, on the cores that the mostly
# waiting GUI tests leave idle; each writes a log of its own, shown when it fails.
sanitize="${TAVRO_SANITIZE_BUILD_DIR:-$root/build/sanitize}"
sanitized=(meshkernel_tests catalogue_tests documents_tests builders_tests body_tests band_arm_worker_tests
  full_framework_tests retainer_tests expander_cut_tests)
mkdir -p "$sanitize"
(
  cmake -S "$root" -B "$sanitize" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRO_HARDENED=ON \
    -DTAVRO_SANITIZE=ON -DTAVRO_BUILD_BENCH=OFF &&
    nice -n 5 cmake --build "$sanitize" --parallel "$(nproc)" --target "${sanitized[@]}"
) >"$sanitize/build.log" 2>&1 &
sanitize_build=$!
fuzz_log="$root/build/fuzz-build.log"
nice -n 5 bash "$root/scripts/fuzz.sh" --build-only >"$fuzz_log" 2>&1 &
fuzz_build=$!
# Either build is stopped if this script stops early.
trap 'kill "$sanitize_build" "$fuzz_build" 2>/dev/null || true' EXIT

run_ctest=(ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600 "$@")
if [ -z "${DISPLAY:-}" ]; then
  # Test programs come and go on the one display; an X server that resets whenever its last client
  # leaves drops a program connecting meanwhile, so this one never resets.
  xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" "${run_ctest[@]}"
else
  "${run_ctest[@]}"
fi

# A build that failed shows its log.
finished() {
  if ! wait "$1"; then
    echo "test: the $2 build failed; its log, $3:"
    tail -n 60 "$3"
    exit 1
  fi
}
finished "$sanitize_build" "sanitized" "$sanitize/build.log"
finished "$fuzz_build" "fuzz" "$fuzz_log"
trap - EXIT

# The file readers meet hostile input: each fuzz target runs for a short, bounded time, beside the
# sanitized tests (the targets are one process on a thread or two each).
bash "$root/scripts/fuzz.sh" "${TAVRO_FUZZ_SECONDS:-60}" &
fuzz_run=$!

folders_under "$sanitize"
# Each test carries its program's name as label (tests/CMakeLists.txt): the run takes these programs only.
labels="^($(IFS='|' && echo "${sanitized[*]}"))\$"
status=0
UBSAN_OPTIONS=print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp" \
  ctest --test-dir "$sanitize" -L "$labels" --output-on-failure --parallel "$(nproc)" --timeout 600 "$@" ||
  status=1
wait "$fuzz_run" || status=1
exit $status
