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
source "$(dirname "$0")/../processes/helpers.sh"

# A maps archive (version QVVI) of no files, then the files added in one command.
{ printf 'LOD\0QVVI'; head -c 248 /dev/zero; printf 'maps'; head -c 12 /dev/zero
  printf '\x20\x01\0\0'; head -c 12 /dev/zero; } > "$work/raw.lod"
random_files "$work/in" 2000 102400 f
"$vantelm" add -q "$work/raw.lod" "$work/in"
rm -rf "$work/in"
echo "archive: $(du -m "$work/raw.lod" | cut -f1) MB, $("$vantelm" list --json "$work/raw.lod" | grep -c '"index"') files"

cat "$work/raw.lod" >/dev/null  # into the page cache
for _ in $(seq "$runs"); do
    record check "$(timed "\"$vantelm\" check -q \"$work/raw.lod\"")"
    record cat "$(timed "cat \"$work/raw.lod\" >/dev/null")"
done
check=$(report check)
floor=$(report cat)
echo "check: ${check} ms, cat: ${floor} ms, ratio $(ratio "$check" "$floor")"
