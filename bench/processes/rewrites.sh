#!/bin/bash
# Archives written anew, as whole processes against their floors, timed
# back to back in every run; each figure is the median of 5 runs.
#
#   bench/processes/rewrites.sh BUILD [BUILD...]
#
# - compact: an archive of 2,000 files of 100 KB (200 MB) with every other
#   file deleted, against `cp` of the 100 MB it keeps into a new file, and
#   against that cp followed by `sync -d` of the copy (a compact syncs its
#   copy before it takes the archive's place).
# - export: 2,000 new files of 100 KB, against `cp` of the modified archive.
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
cp "$work/empty.lod" "$work/large.lod"
"$first" -q add "$work/large.lod" "$work/large"/*.dat
cp "$work/large.lod" "$work/half.lod"
# shellcheck disable=SC2046  # one argument per name
"$first" -q delete "$work/half.lod" $(cd "$work/large" && ls -- *.dat | awk 'NR % 2 == 0')
cp "$work/half.lod" "$work/kept.lod"
"$first" -q compact "$work/kept.lod"

for run in $(seq 1 $runs); do
    echo "run $run of $runs" >&2
    # Into a new file, as compact and export write one.
    record cp_kept "$(timed "rm -f '$work/copy.lod' && cp '$work/kept.lod' '$work/copy.lod'")"
    record cp_kept_sync "$(timed "rm -f '$work/copy.lod' && cp '$work/kept.lod' '$work/copy.lod' && sync -d '$work/copy.lod'")"
    record cp_large "$(timed "rm -f '$work/copy.lod' && cp '$work/large.lod' '$work/copy.lod'")"
    for b in "${!builds[@]}"; do
        v="${builds[$b]}/cli/vantelm"
        cp "$work/half.lod" "$work/compact.lod"
        record "compact$b" "$(timed "'$v' -q compact '$work/compact.lod'")"
        cmp -s "$work/compact.lod" "$work/kept.lod" || { echo "build $b compacts otherwise" >&2; exit 1; }
        record "export$b" "$(timed "rm -f '$work/mod.lod' && '$v' -q export '$work/empty.lod' '$work/large.lod' '$work/mod.lod'")"
    done
done

echo
echo "medians of $runs runs, milliseconds"
for b in "${!builds[@]}"; do
    echo "== ${builds[$b]}"
    echo "compact 200 MB, half deleted: $(report compact$b) ms, $(ratio "$(report compact$b)" "$(report cp_kept)") x cp ($(report cp_kept) ms), $(ratio "$(report compact$b)" "$(report cp_kept_sync)") x cp and sync ($(report cp_kept_sync) ms)"
    echo "export 2,000 x 100 KB: $(report export$b) ms, $(ratio "$(report export$b)" "$(report cp_large)") x cp ($(report cp_large) ms)"
done
