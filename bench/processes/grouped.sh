#!/bin/bash
# Batch adds into large archives as whole processes, each against its
# floor, timed back to back in every run; each figure is the median of 5.
#
#   bench/processes/grouped.sh BUILD [BUILD...]
#
# - first: 999 files of 1 KB whose names sort before every name of an
#   archive of 60,000 files of 100 bytes, added in one command, against
#   `cp` of the archive into a new file.
# - adds: 5,000 small files (50 to 249 bytes) added in one command to an
#   archive of 10,000, against `cp -r` of the added files' folder.
# - merge: a mod of 2,000 files of 100 KB merged into an archive of 10,000
#   files, against `cp` of the mod's bytes into a new file.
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

# COUNT files of SIZE bytes named PREFIX00000.dat and up, in FOLDER.
split_files() {  # FOLDER COUNT SIZE PREFIX
    mkdir -p "$1"
    head -c $(($2 * $3)) /dev/urandom | (cd "$1" && split -b "$3" -a 5 -d --additional-suffix=.dat - "$4")
}

first="${builds[0]}/cli/vantelm"
empty_lod "$work/empty.lod"
split_files "$work/sixty" 60000 100 old
cp "$work/empty.lod" "$work/sixty.lod"
"$first" -q add "$work/sixty.lod" "$work/sixty"
split_files "$work/first" 999 1024 a
random_files "$work/existing" 10000 100 old
cp "$work/empty.lod" "$work/existing.lod"
"$first" -q add "$work/existing.lod" "$work/existing"
mkdir -p "$work/added"
for i in $(seq -w 1 5000); do head -c $((50 + 10#$i % 200)) /dev/urandom > "$work/added/new$i.dat"; done
random_files "$work/large" 2000 102400 file
cp "$work/empty.lod" "$work/mod.lod"
"$first" -q add "$work/mod.lod" "$work/large"

for run in $(seq 1 $runs); do
    echo "run $run of $runs" >&2
    record cp_sixty "$(timed "rm -f '$work/copy.lod' && cp '$work/sixty.lod' '$work/copy.lod'")"
    record cp_added "$(timed "rm -rf '$work/copy' && cp -r '$work/added' '$work/copy'")"
    record cp_mod "$(timed "rm -f '$work/copy.lod' && cp '$work/mod.lod' '$work/copy.lod'")"
    for b in "${!builds[@]}"; do
        v="${builds[$b]}/cli/vantelm"
        cp "$work/sixty.lod" "$work/target.lod"
        record "first$b" "$(timed "'$v' -q add '$work/target.lod' '$work/first'")"
        cp "$work/existing.lod" "$work/target.lod"
        record "adds$b" "$(timed "'$v' -q add '$work/target.lod' '$work/added'")"
        cp "$work/existing.lod" "$work/target.lod"
        record "merge$b" "$(timed "'$v' -q merge '$work/target.lod' '$work/mod.lod'")"
    done
done

echo
echo "medians of $runs runs, milliseconds"
for b in "${!builds[@]}"; do
    echo "== ${builds[$b]}"
    echo "999 sorted first into 60,000 files: $(report first$b) ms, $(ratio "$(report first$b)" "$(report cp_sixty)") x cp ($(report cp_sixty) ms)"
    echo "5,000 small adds to 10,000 files: $(report adds$b) ms, $(ratio "$(report adds$b)" "$(report cp_added)") x cp -r ($(report cp_added) ms)"
    echo "merge 2,000 x 100 KB into 10,000 files: $(report merge$b) ms, $(ratio "$(report merge$b)" "$(report cp_mod)") x cp ($(report cp_mod) ms)"
done
