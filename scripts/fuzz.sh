#!/usr/bin/env bash
# Builds the libFuzzer targets of the file readers with clang (address and undefined-behaviour
# sanitizers) in a build folder of their own and runs each for a while, starting from the fixture files
# in tests/data and from the target's corpus in fuzz/corpus/<name without fuzz_ and read_>/, which
# longer runs grow (fuzz/corpus/README.md). Fails on any crash, leak, timeout or memory blow-up; the run
# logs, the inputs found and those that failed stay in <build>/runs/<target>/.
# Usage: scripts/fuzz.sh [seconds per target, default 20; scripts/test.sh gives 60]
#        scripts/fuzz.sh --build-only   (the targets are built and nothing runs)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TAVRO_FUZZ_BUILD_DIR:-$root/build/fuzz}"
seconds="${1:-20}"

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is missing (scripts/setup.sh installs it)"
  exit 1
fi

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/tavro-ccache}"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAVRO_BUILD_TESTS=OFF -DTAVRO_BUILD_BENCH=OFF >/dev/null
targets=(fuzz_read_file fuzz_read_stl fuzz_read_ply fuzz_objimport fuzz_read_project fuzz_read_annotations)
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"
[ "$seconds" = "--build-only" ] && exit 0

data="$root/tests/data"
# The fixture files a target starts from besides its corpus.
fixtures_for() {
  case "$1" in
    fuzz_read_stl) ls "$data"/*.stl ;;
    fuzz_read_ply) ls "$data"/*.ply ;;
    fuzz_objimport) ls "$data"/*.obj ;;
    fuzz_read_project | fuzz_read_annotations) ;;
    *) find "$data" -maxdepth 1 -type f ;;
  esac
}

# One target's run: its corpus folder, the fixtures, and libFuzzer with the bounds of a run.
fuzz_one() {
  local target="$1" run="$build/runs/$1"
  rm -rf "$run"
  mkdir -p "$run/corpus" "$run/failed"
  fixtures_for "$target" | xargs -r -I{} cp {} "$run/corpus/"
  local short="${target#fuzz_}"
  local corpus="$root/fuzz/corpus/${short#read_}"
  # Two threads keep the kernel's parallel loops in play without crowding the machine. Standard error
  # of the target (the readers' error lines) is closed; libFuzzer and the sanitizers still report. New
  # inputs go to the first folder, the run's; the corpus in the tree is only read.
  OMP_NUM_THREADS=2 "$build/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -close_fd_mask=2 -artifact_prefix="$run/failed/" "$run/corpus" "$corpus" >"$run/log" 2>&1
}

# The targets run side by side: each is one process on a thread or two, so all of them take the time
# of one.
echo "fuzz: ${targets[*]} for ${seconds}s each, side by side"
pids=()
for target in "${targets[@]}"; do
  fuzz_one "$target" &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  run="$build/runs/$target"
  if ! wait "${pids[$i]}"; then
    echo "fuzz: $target FAILED; log: $run/log"
    tail -n 40 "$run/log"
    status=1
  else
    echo "fuzz: $target: $(tail -n 1 "$run/log")"
  fi
done
exit $status
