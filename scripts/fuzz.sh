#!/usr/bin/env bash
# Builds the libFuzzer targets of the file readers with clang (address and undefined-behaviour
# sanitizers) in a build folder of their own and runs each for a while, starting from the fixture files
# in tests/data and from the target's corpus in fuzz/corpus/<name without fuzz_ and read_>/, which
# longer runs grow (fuzz/corpus/README.md). Fails on any crash, leak, timeout or memory blow-up; the run
# logs, the inputs found and those that failed stay in <build>/runs/<target>/.
# Usage: scripts/fuzz.sh [seconds per target, default 20; scripts/test.sh gives 60]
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

data="$root/tests/data"
# The fixture files a target starts from besides its corpus.
fixtures_for() {
  case "$1" in
    fuzz_read_stl) ls "$data"/*.stl ;;
    fuzz_read_ply) ls "$data"/*.ply ;;
    fuzz_objimport) ls "$data"/*.obj ;;
    fuzz_read_project | fuzz_read_annotations) ;;
    *) ls "$data"/* ;;
  esac
}

status=0
for target in "${targets[@]}"; do
  run="$build/runs/$target"
  rm -rf "$run"
  mkdir -p "$run/corpus" "$run/failed"
  fixtures_for "$target" | xargs -r -I{} cp {} "$run/corpus/"
  short="${target#fuzz_}"
  corpus="$root/fuzz/corpus/${short#read_}"
  echo "fuzz: $target for ${seconds}s"
  # Two threads keep the kernel's parallel loops in play without crowding the machine. Standard error
  # of the target (the readers' error lines) is closed; libFuzzer and the sanitizers still report. New
  # inputs go to the first folder, the run's; the corpus in the tree is only read.
  if ! OMP_NUM_THREADS=2 "$build/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -close_fd_mask=2 -artifact_prefix="$run/failed/" "$run/corpus" "$corpus" >"$run/log" 2>&1; then
    echo "fuzz: $target FAILED; log: $run/log"
    tail -n 40 "$run/log"
    status=1
  else
    tail -n 1 "$run/log"
  fi
done
exit $status
