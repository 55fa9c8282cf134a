#!/bin/bash
# A modder's merge and pack as whole processes, each against its floor,
# timed back to back in every run; each figure is the median of 5 runs.
#
#   bench/processes/modding.sh BUILD [BUILD...]
#
# - merge: a mod of 2,000 files of 100 KB merged into an archive of 10,000
#   files, against `cp` of the mod's bytes into a new file.
# - pack: a folder of 20,000 files (1 to 3 KB) that extract --manifest
#   wrote, packed into an archive, against `vantelm add` of the same files
#   into an empty archive.
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 BUILD [BUILD...]" >&2
    exit 2
fi
builds=()
for build in "$@"; do builds+=("$(cd "$build" && pwd)"); done
runs=${RUNS:-5}  # RUNS=1 for a quick look
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/helpers.sh"

first="${builds[0]}/cli/vantelm"
empty_lod "$work/empty.lod"
random_files "$work/large" 2000 102400 file
cp "$work/empty.lod" "$work/mod.lod"
"$first" -q add "$work/mod.lod" "$work/large"/*.dat
random_files "$work/existing" 10000 100 old
cp "$work/empty.lod" "$work/existing.lod"
"$first" -q add "$work/existing.lod" "$work/existing"/*.dat
mkdir -p "$work/many"
for i in $(seq -w 1 20000); do head -c $((1024 + 10#$i % 2048)) /dev/urandom > "$work/many/f$i.dat"; done
cp "$work/empty.lod" "$work/many.lod"
"$first" -q add "$work/many.lod" "$work/many"/*.dat
"$first" -q extract "$work/many.lod" -C "$work/folder" --manifest

for run in $(seq 1 $runs); do
    echo "run $run of $runs" >&2
    record cp "$(timed "rm -f '$work/copy.lod' && cp '$work/mod.lod' '$work/copy.lod'")"
    for b in "${!builds[@]}"; do
        v="${builds[$b]}/cli/vantelm"
        cp "$work/existing.lod" "$work/target.lod"
        record "merge$b" "$(timed "'$v' -q merge '$work/target.lod' '$work/mod.lod'")"
        record "pack$b" "$(timed "rm -f '$work/packed.lod' && '$v' -q pack '$work/folder' '$work/packed.lod'")"
        record "add$b" "$(timed "cp '$work/empty.lod' '$work/added.lod' && '$v' -q add '$work/added.lod' '$work/folder'/*.dat")"
    done
done

echo
echo "medians of $runs runs, milliseconds"
for b in "${!builds[@]}"; do
    echo "== ${builds[$b]}"
    echo "merge 2,000 x 100 KB into 10,000 files: $(report merge$b) ms, $(ratio "$(report merge$b)" "$(report cp)") x cp ($(report cp) ms)"
    echo "pack 20,000 files: $(report pack$b) ms, $(ratio "$(report pack$b)" "$(report add$b)") x add into an empty archive ($(report add$b) ms)"
done
