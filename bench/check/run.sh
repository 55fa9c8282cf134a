#!/bin/bash
# vantelm check of a 200 MB archive of raw records (a maps archive of 2,000
# files of 100 KB, which stores them as they are) against `cat` of the
# archive to /dev/null, back to back in the same run; each figure is the
# median of 5 runs, the archive in the page cache for both.
#
#   bench/check/run.sh BUILD     (a build folder with cli/vantelm)
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD" >&2
    exit 2
fi
vantelm="$(cd "$1" && pwd)/cli/vantelm"
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Wall time of a command line in milliseconds; it must succeed.
timed() {
    local start end
    start=$(date +%s%N)
    if ! bash -c "$1" >/dev/null 2>"$work/stderr"; then
        echo "failed: $1" >&2
        cat "$work/stderr" >&2
        exit 1
    fi
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# A maps archive (version QVVI) of no files, then the files added in one command.
{ printf 'LOD\0QVVI'; head -c 248 /dev/zero; printf 'maps'; head -c 12 /dev/zero
  printf '\x20\x01\0\0'; head -c 12 /dev/zero; } > "$work/raw.lod"
mkdir "$work/in"
for i in $(seq -w 1 2000); do head -c 102400 /dev/urandom > "$work/in/f$i.dat"; done
"$vantelm" add -q "$work/raw.lod" "$work/in"
rm -rf "$work/in"
sync
echo "archive: $(du -m "$work/raw.lod" | cut -f1) MB, $("$vantelm" list --json "$work/raw.lod" | grep -c '"index"') files"

cat "$work/raw.lod" >/dev/null  # into the page cache
: > "$work/check" && : > "$work/cat"
for _ in $(seq "$runs"); do
    timed "\"$vantelm\" check -q \"$work/raw.lod\"" >> "$work/check"
    timed "cat \"$work/raw.lod\" >/dev/null" >> "$work/cat"
done
check=$(median < "$work/check")
floor=$(median < "$work/cat")
echo "check: ${check} ms, cat: ${floor} ms, ratio $(awk -v a="$check" -v b="$floor" 'BEGIN {printf "%.2f", a / b}')"
