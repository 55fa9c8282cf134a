#!/bin/bash
# Whole processes side by side, as a modder runs them: each vantelm build
# given (a build folder with cli/vantelm) against its floor, every run
# timing them back to back; each figure is the median of 5 runs.
#
#   bench/processes/run.sh BUILD [BUILD...]
#   RUNS=1 bench/processes/run.sh BUILD            a quick look
#   CASES="bitmaps folder" bench/processes/run.sh BUILD [BUILD...]
#                                                  only these cases
#   taskset -c 0,1 bench/processes/run.sh BUILD [BUILD...]
#                                                  the figures on 2 cores:
#                                                  the whole script on them
#
# The cases (all of them when CASES is unset), each against its floors:
# - bitmaps: 20 true-colour 256 x 256 BMP files added to a bitmaps archive
#   (4 levels) in one command, in images a second, against ImageMagick's
#   `convert IN -dither None -colors 256 -type Palette BMP3:OUT`, a process
#   per image; and the PSNR of level 0 against the original, ours and
#   ImageMagick's, for every image, and whether ours leads on each. The
#   images: 17 generated photo-like ones (bench/PhotoLike.h) and
#   ImageMagick's built-in photographs rose:, wizard: and granite: scaled to
#   256 x 256 (20 generated ones when ImageMagick, Debian's imagemagick
#   package, is missing: then the comparison with it is skipped).
# - folder: a folder of 1,000 files of 10 KB of base64 text (data records
#   past 256 bytes, which are packed; the text packs to about 3/4) added to
#   an empty archive in one command, against `cp -r` of the folder,
#   `zip -0 -r -q` and `zip -r -q`.
# - adds: 5,000 small files added in one command to an archive of 10,000,
#   against `cp -r` of the added files.
# - first: 999 files of 100 bytes whose names sort before every other added
#   in one command to an archive of 60,000 files of 1 KB, against `cp` of
#   the archive.
# - compact: an archive of 2,000 files of 100 KB (200 MB) with every other
#   file deleted, against `cp` of the 100 MB it keeps, and that cp followed
#   by a sync of the copy (compact syncs the new archive before it takes
#   the old one's place).
# - extract: 20,000 files of 10 KB, --raw, against `tar xf` of the same files.
# - extract_large: 2,000 files of 100 KB, --raw, against `tar xf`.
# - export: 2,000 new files of 100 KB, and 200 new files of 2 KB, against
#   `cp` of the modified archive.
# - merge: a mod of 2,000 files of 100 KB merged into an archive of 10,000
#   files, against `cp` of the mod, and that cp with a sync of the copy.
# - snd: 1,000 files of 10 KB added to an SND archive in one command
#   against appending the same files with cat.
#
# Inputs are made once, before the runs; every timed command that writes
# into an archive starts from a fresh copy of it, made outside the time,
# and whatever a timed command writes is removed before the next one.
#
# The first build's bench_bitmaps (bench/processes) makes and measures the
# images: configure that build with -DVANTELM_BUILD_BENCHMARKS=ON.
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 BUILD [BUILD...]" >&2
    exit 2
fi
all_cases="bitmaps folder adds first compact extract extract_large export merge snd"
cases=${CASES:-$all_cases}
for c in $cases; do
    if [[ " $all_cases " != *" $c "* ]]; then
        echo "unknown case $c; the cases: $all_cases" >&2
        exit 2
    fi
done
builds=()
for build in "$@"; do builds+=("$(cd "$build" && pwd)"); done
tool="${builds[0]}/bench/processes/bench_bitmaps"
runs=${RUNS:-5}  # RUNS=1 for a quick look
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
have_magick=0
if command -v convert >/dev/null && convert -version 2>/dev/null | grep -q ImageMagick; then have_magick=1; fi

# ---- helpers -------------------------------------------------------------------

source "$(dirname "$0")/helpers.sh"
first="${builds[0]}/cli/vantelm"

# COUNT files of SIZE bytes cut from one stream (random bytes, or base64 text
# when the fifth argument is "text"): FOLDER/PREFIX00000.dat and on.
cut_files() {  # FOLDER COUNT SIZE PREFIX [text]
    mkdir -p "$1"
    if [ "${5:-}" = text ]; then
        # Cut short by the last head, base64 ends on a broken pipe: outside the pipeline.
        head -c $(($2 * $3)) < <(head -c $(($2 * $3 * 3 / 4 + 4096)) /dev/urandom | base64 -w 76)
    else
        head -c $(($2 * $3)) /dev/urandom
    fi | split -b "$3" -d -a 5 --additional-suffix=.dat - "$1/$4"
}
archive_of() {  # ARCHIVE FOLDER: an archive of the folder's files
    [ -e "$1" ] && return
    cp "$work/empty.lod" "$1"
    "$first" -q add "$1" "$2"
}
large() { [ -d "$work/large" ] || cut_files "$work/large" 2000 102400 file; archive_of "$work/large.lod" "$work/large"; }
existing() { [ -d "$work/existing" ] || cut_files "$work/existing" 10000 100 old; archive_of "$work/existing.lod" "$work/existing"; }
tarred() {  # ARCHIVE TAR: its stored files, in a tar
    mkdir "$work/tar-in"
    "$first" -q extract --raw "$1" -C "$work/tar-in"
    tar cf "$2" -C "$work/tar-in" .
    rm -rf "$work/tar-in"
}
fresh() { rm -rf "$@"; }  # what a timed command writes, removed outside its time
names() { printf '%s\n' "${builds[@]}" | awk '{printf "build%d = %s\n", NR - 1, $0}'; }
line() {  # TEXT NAME FLOOR_NAME...: "TEXT: N ms, R x FLOOR (M ms), ..."
    local text=$1 ours=$2 out
    shift 2
    out="$text: $(report "$ours") ms"
    for floor in "$@"; do out="$out, $(ratio "$(report "$ours")" "$(report "$floor")") x $(label "$floor") ($(report "$floor") ms)"; done
    echo "$out"
}
label() {
    case $1 in
        cp_sync*) echo "cp + sync" ;; cp_r*) echo "cp -r" ;; cp*) echo "cp" ;;
        zip0*) echo "zip -0" ;; zip*) echo "zip" ;; tar*) echo "tar xf" ;; cat*) echo "cat" ;;
        magick) echo "ImageMagick" ;; *) echo "$1" ;;
    esac
}

# ---- the cases: inputs, floors, ours and figures -------------------------------

inputs_bitmaps() {
    mkdir -p "$work/images"
    if [ $have_magick = 1 ]; then
        "$tool" photos "$work/images" 17
        for sample in rose wizard granite; do
            convert "$sample:" -resize '256x256!' -type TrueColor "BMP3:$work/images/$sample.bmp"
        done
    else
        echo "ImageMagick (Debian's imagemagick) is missing: 20 generated images, no comparison with it"
        "$tool" photos "$work/images" 20
    fi
}
floors_bitmaps() {
    [ $have_magick = 1 ] || return 0
    fresh "$work/magick" && mkdir "$work/magick"
    record magick "$(timed "for f in '$work/images'/*.bmp; do convert \"\$f\" -dither None -colors 256 -type Palette \"BMP3:$work/magick/\$(basename \"\$f\")\"; done")"
}
ours_bitmaps() {  # BUILD_INDEX VANTELM
    cp "$work/empty.lod" "$work/bitmaps$1.lod"
    record "bitmaps$1" "$(timed "'$2' -q add '$work/bitmaps$1.lod' '$work/images'/*.bmp")"
}
figures_bitmaps() {
    local images out
    images=$(ls "$work/images" | wc -l)
    out="bitmaps: $(report "bitmaps$1") ms = $(ratio $((images * 1000)) "$(report "bitmaps$1")") images/s"
    [ $have_magick = 1 ] && out="$out, $(ratio "$(report "bitmaps$1")" "$(report magick)") x ImageMagick ($(report magick) ms = $(ratio $((images * 1000)) "$(report magick)") images/s)"
    echo "$out"
}

inputs_folder() { cut_files "$work/folder/texts" 1000 10240 text text; }
floors_folder() {
    fresh "$work/folder/copy"
    record cp_r_folder "$(timed "cp -r '$work/folder/texts' '$work/folder/copy'")"
    fresh "$work/folder/stored.zip"
    record zip0_folder "$(timed "cd '$work/folder' && zip -0 -r -q stored.zip texts")"
    fresh "$work/folder/packed.zip"
    record zip_folder "$(timed "cd '$work/folder' && zip -r -q packed.zip texts")"
}
ours_folder() {
    cp "$work/empty.lod" "$work/folder/texts$1.lod"
    record "folder$1" "$(timed "'$2' -q add '$work/folder/texts$1.lod' '$work/folder/texts'")"
}
figures_folder() { line "folder of 1,000 x 10 KB into an empty archive" "folder$1" cp_r_folder zip0_folder zip_folder; }

inputs_adds() {
    existing
    mkdir -p "$work/added"
    for i in $(seq -w 1 5000); do head -c $((50 + 10#$i % 200)) /dev/urandom > "$work/added/new$i.dat"; done
}
floors_adds() {
    fresh "$work/added-copy"
    record cp_r_adds "$(timed "cp -r '$work/added' '$work/added-copy'")"
}
ours_adds() {
    cp "$work/existing.lod" "$work/adds.lod"
    record "adds$1" "$(timed "'$2' -q add '$work/adds.lod' '$work/added'/*.dat")"
}
figures_adds() { line "5,000 small adds to 10,000 files" "adds$1" cp_r_adds; }

inputs_first() {
    cut_files "$work/first/old" 60000 1024 old
    archive_of "$work/first/old.lod" "$work/first/old"
    # "a" sorts before "old" whichever way the table orders letters.
    cut_files "$work/first/new" 999 100 a
}
floors_first() {
    fresh "$work/first/copy.lod"
    record cp_first "$(timed "cp '$work/first/old.lod' '$work/first/copy.lod'")"
}
ours_first() {
    cp "$work/first/old.lod" "$work/first/target.lod"
    record "first$1" "$(timed "'$2' -q add '$work/first/target.lod' '$work/first/new'")"
}
figures_first() { line "999 files sorting first into 60,000" "first$1" cp_first; }

inputs_compact() {
    large
    cp "$work/large.lod" "$work/halved.lod"
    "$first" -q delete "$work/halved.lod" 'file*[13579].dat'
    cp "$work/halved.lod" "$work/kept.lod"
    "$first" -q compact "$work/kept.lod"
}
floors_compact() {
    fresh "$work/copy.lod"
    record cp_compact "$(timed "cp '$work/kept.lod' '$work/copy.lod'")"
    fresh "$work/copy.lod"
    record cp_sync_compact "$(timed "cp '$work/kept.lod' '$work/copy.lod' && sync '$work/copy.lod'")"
}
ours_compact() {
    cp "$work/halved.lod" "$work/compacted.lod"
    record "compact$1" "$(timed "'$2' -q compact '$work/compacted.lod'")"
}
figures_compact() {
    line "compact of 200 MB, every other file deleted ($(($(stat -c %s "$work/kept.lod") / 1000000)) MB kept)" "compact$1" cp_compact cp_sync_compact
}

tar_floor() {  # NAME TAR
    fresh "$work/out" && mkdir "$work/out"
    record "$1" "$(timed "tar xf '$2' -C '$work/out'")"
}
raw_extract() {  # NAME BUILD_INDEX VANTELM ARCHIVE
    fresh "$work/out"
    record "$1$2" "$(timed "'$3' -q extract --raw '$4' -C '$work/out'")"
}
inputs_extract() {
    cut_files "$work/small10k" 20000 10240 f
    archive_of "$work/small10k.lod" "$work/small10k"
    tarred "$work/small10k.lod" "$work/small10k.tar"
}
floors_extract() { tar_floor tar_extract "$work/small10k.tar"; }
ours_extract() { raw_extract extract "$1" "$2" "$work/small10k.lod"; }
figures_extract() { line "extract 20,000 x 10 KB raw" "extract$1" tar_extract; }

inputs_extract_large() { large && tarred "$work/large.lod" "$work/large.tar"; }
floors_extract_large() { tar_floor tar_extract_large "$work/large.tar"; }
ours_extract_large() { raw_extract extract_large "$1" "$2" "$work/large.lod"; }
figures_extract_large() { line "extract 2,000 x 100 KB raw" "extract_large$1" tar_extract_large; }

inputs_export() {
    large
    cut_files "$work/small" 200 2048 small
    archive_of "$work/small.lod" "$work/small"
}
# Into a new file, as export writes one: cp over an existing copy would
# truncate it, and ext4 flushes a truncated file in full when closed.
floors_export() {
    fresh "$work/copy.lod"
    record cp_large "$(timed "cp '$work/large.lod' '$work/copy.lod'")"
    fresh "$work/copy.lod"
    record cp_small "$(timed "cp '$work/small.lod' '$work/copy.lod'")"
}
ours_export() {
    fresh "$work/mod.lod"
    record "export_large$1" "$(timed "'$2' -q export '$work/empty.lod' '$work/large.lod' '$work/mod.lod'")"
    fresh "$work/mod.lod"
    record "export_small$1" "$(timed "'$2' -q export '$work/empty.lod' '$work/small.lod' '$work/mod.lod'")"
}
figures_export() {
    line "export 2,000 x 100 KB" "export_large$1" cp_large
    line "export 200 x 2 KB" "export_small$1" cp_small
}

inputs_merge() { large && existing; }
# A merge syncs the archive when it ends, as every batch of writes does; cp does not.
floors_merge() {
    fresh "$work/copy.lod"
    record cp_merge "$(timed "cp '$work/large.lod' '$work/copy.lod'")"
    fresh "$work/copy.lod"
    record cp_sync_merge "$(timed "cp '$work/large.lod' '$work/copy.lod' && sync '$work/copy.lod'")"
}
ours_merge() {
    cp "$work/existing.lod" "$work/target.lod"
    record "merge$1" "$(timed "'$2' -q merge '$work/target.lod' '$work/large.lod'")"
}
figures_merge() { line "merge 2,000 x 100 KB into 10,000 files" "merge$1" cp_merge cp_sync_merge; }

inputs_snd() { empty_snd "$work/empty.snd" && cut_files "$work/sounds" 1000 10240 sound; }
floors_snd() {
    cp "$work/empty.snd" "$work/cat.snd"
    record cat_snd "$(timed "cat '$work/sounds'/*.dat >> '$work/cat.snd'")"
}
ours_snd() {
    cp "$work/empty.snd" "$work/sounds.snd"
    record "snd$1" "$(timed "'$2' -q add '$work/sounds.snd' '$work/sounds'/*.dat")"
}
figures_snd() { line "SND 1,000 x 10 KB adds" "snd$1" cat_snd; }

# ---- inputs --------------------------------------------------------------------

empty_lod "$work/empty.lod"
for c in $cases; do
    echo "making the inputs of $c" >&2
    "inputs_$c"
done

# ---- the runs ------------------------------------------------------------------

for run in $(seq 1 $runs); do
    echo "run $run of $runs" >&2
    for c in $cases; do
        "floors_$c"
        for b in "${!builds[@]}"; do "ours_$c" "$b" "${builds[$b]}/cli/vantelm"; done
    done
done

# ---- figures -------------------------------------------------------------------

echo
echo "medians of $runs runs, milliseconds; $(nproc) cores"
names
for b in "${!builds[@]}"; do
    echo "== build$b"
    for c in $cases; do "figures_$c" "$b"; done
done

if [[ " $cases " == *" bitmaps "* ]]; then
    # Level 0 of each build's last run, beside ImageMagick's last output.
    for b in "${!builds[@]}"; do
        fresh "$work/levels$b" && "${builds[$b]}/cli/vantelm" -q extract "$work/bitmaps$b.lod" -C "$work/levels$b"
    done
    header="image"
    [ $have_magick = 1 ] && header="$header magick"
    for b in "${!builds[@]}"; do header="$header build$b"; done
    for f in "$work/images"/*.bmp; do
        name=$(basename "$f" .bmp)
        row="$name"
        [ $have_magick = 1 ] && row="$row $("$tool" psnr "$f" "$work/magick/$name.bmp")"
        for b in "${!builds[@]}"; do row="$row $("$tool" psnr "$f" "$work/levels$b/$name.bmp")"; done
        echo "$row"
    done > "$work/psnr"
    echo
    echo "PSNR of level 0 against the original, dB"
    echo "$header"
    cat "$work/psnr"
    for column in $(seq 2 $((${#builds[@]} + 1 + have_magick))); do
        awk -v c="$column" '{print $c}' "$work/psnr" | median
    done | paste -sd' ' | sed 's/^/median /'
    if [ $have_magick = 1 ]; then
        for b in "${!builds[@]}"; do
            awk -v c=$((b + 3)) -v b="$b" '$c > $2 {lead++} $c <= $2 {trail = trail " " $1}
                END {printf "build%d leads ImageMagick on %d of %d images: %s%s\n", b, lead, NR,
                     lead == NR ? "yes" : "no, not on", trail}' "$work/psnr"
        done
    fi
fi
