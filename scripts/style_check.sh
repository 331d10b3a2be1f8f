#!/usr/bin/env bash
# Fails on the style faults that creep back in unnoticed, one file:line per finding:
#   - a SIGNAL()/SLOT() string connect (src/, tests/, bench/, fuzz/): signals connect by function pointer;
#   - a bare std::thread or std::jthread in src/ outside the one named reader-thread wrapper: the layers
#     run their work on OpenMP or the application's thread pool. Tests and benchmarks may start threads of
#     their own to provoke races, so only src/ is held to this;
#   - a .h/.cpp that clang-format with the committed .clang-format would change.
# Usage: scripts/style_check.sh [ROOT]    (ROOT defaults to the repository root; tests/data and generated
# folders are never checked). Exit 0 when clean, 1 with findings, 2 when it cannot run.
set -uo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
root="$(cd "${1:-$repo}" 2>/dev/null && pwd)" || { echo "style_check: no folder ${1:-}" >&2; exit 2; }
style="$repo/.clang-format"
command -v clang-format >/dev/null || { echo "style_check: clang-format is not installed" >&2; exit 2; }
clang-format --style="file:$style" --dump-config >/dev/null ||
    { echo "style_check: cannot read $style" >&2; exit 2; }

# The one file allowed to hold a bare thread: the wrapper the 3-D mouse reads its device on.
thread_allowed=(src/3DView/devices/readerthread.h src/3DView/devices/readerthread.cpp)

cd "$root" || exit 2
folders=()
for f in src tests bench fuzz; do [ -d "$f" ] && folders+=("$f"); done
[ ${#folders[@]} -gt 0 ] || { echo "style_check: $root has none of src/ tests/ bench/ fuzz/" >&2; exit 2; }
mapfile -t files < <(find "${folders[@]}" \( -path tests/data -o -name generated -o -name '*_autogen' \) \
                          -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print | LC_ALL=C sort)

findings=0

# Code lines only: a comment may name the forbidden forms.
code_grep() {
    grep -nHP "$1" "${@:2}" /dev/null | grep -vP '^[^:]+:\d+:\s*(//|/\*|\*)'
}

mapfile -t hits < <(code_grep '\b(SIGNAL|SLOT)\s*\(' "${files[@]}")
for h in "${hits[@]}"; do
    echo "${h%%:*}:$(cut -d: -f2 <<<"$h"): string connect; connect by function pointer (&Class::signal)"
done
findings=$((findings + ${#hits[@]}))

src_files=()
for f in "${files[@]}"; do
    [[ $f == src/* ]] || continue
    [[ " ${thread_allowed[*]} " == *" $f "* ]] && continue
    src_files+=("$f")
done
# std::thread::hardware_concurrency() and std::thread::id name no thread.
mapfile -t hits < <(code_grep '\bstd::j?thread\b(?!::(hardware_concurrency|id)\b)' "${src_files[@]}")
for h in "${hits[@]}"; do
    echo "${h%%:*}:$(cut -d: -f2 <<<"$h"): bare thread; run the work on the thread pool (QtConcurrent)"
done
findings=$((findings + ${#hits[@]}))

# clang-format on a batch of files: one line per file it would change, with the first line it changes. A
# batch's lines leave in one short write, so that the parallel batches never mix their lines. A crash
# (clang-format 14 has a few) is narrowed down to its file, which is a finding too.
format_batch() {
    local style=$1 out status
    shift
    out=$(clang-format --dry-run -Werror --style="file:$style" "$@" 2>&1 >/dev/null)
    status=$?
    if [ "$status" -ge 128 ] && [ $# -gt 1 ]; then
        for f; do format_batch "$style" "$f"; done
        return
    fi
    awk -v status="$status" -v only="$1" -v single=$# '
        /^.+:[0-9]+:[0-9]+: (error|warning): code should be clang-formatted/ {
            split($0, part, ":")
            if (!(part[1] in count)) { first[part[1]] = part[2]; order[++files] = part[1] }
            ++count[part[1]]
        }
        END {
            for (i = 1; i <= files; ++i)
                printf "%s:%s: needs clang-format (%d places)\n", order[i], first[order[i]], count[order[i]]
            if (status != 0 && files == 0 && single == 1)
                printf "%s:1: clang-format failed (status %d)\n", only, status
        }' <<<"$out"
}
export -f format_batch
mapfile -t unformatted < <(printf '%s\0' "${files[@]}" |
                           xargs -0 -r -n 16 -P "$(nproc)" bash -c 'format_batch "$@"' _ "$style" |
                           LC_ALL=C sort)
if [ ${#unformatted[@]} -gt 0 ]; then
    printf '%s\n' "${unformatted[@]}"
    echo "style_check: ${#unformatted[@]} of ${#files[@]} files need clang-format; format them with:"
    printf '  (cd %q && clang-format -i --style=file:%q' "$root" "$style"
    for u in "${unformatted[@]}"; do printf ' \\\n    %q' "${u%%:*}"; done
    echo ")"
fi
findings=$((findings + ${#unformatted[@]}))

if [ "$findings" -gt 0 ]; then
    echo "style_check: $findings finding(s) in ${#files[@]} files"
    exit 1
fi
echo "style_check: ${#files[@]} files, no string connect, no bare thread, clang-format clean"
