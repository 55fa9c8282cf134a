#!/bin/bash
# Whole processes side by side, as a modder runs them: each vantelm build
# given (a build folder with cli/vantelm) against its floor, every run
# timing them back to back; each figure is the median of 5 runs.
#
#   bench/processes/run.sh BUILD [BUILD...]
#
# - bitmaps: 20 true-colour 256 x 256 BMP files added to a bitmaps archive
#   (4 levels) in one command, in images a second, against ImageMagick's
#   `convert IN -dither None -colors 256 -type Palette BMP3:OUT`, a process
#   per image; and the PSNR of level 0 against the original, ours and
#   ImageMagick's, for every image. The images: 17 generated photo-like ones
#   (bench/PhotoLike.h) and ImageMagick's built-in photographs rose:,
#   wizard: and granite: scaled to 256 x 256 (20 generated ones when
#   ImageMagick, Debian's imagemagick package, is missing: then the
#   comparison with it is skipped).
# - export: 2,000 new files of 100 KB, and 200 new files of 2 KB, against
#   `cp` of the modified archive.
# - adds: 5,000 small files added in one command to an archive of 10,000.
# - snd: 1,000 files of 10 KB added to an SND archive in one command
#   against appending the same files with cat.
# - extract: 2,000 files of 100 KB, --raw, against `tar xf` of the same files.
#
# The first build's bench_bitmaps (bench/processes) makes and measures the
# images: configure that build with -DVANTELM_BUILD_BENCHMARKS=ON.
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 BUILD [BUILD...]" >&2
    exit 2
fi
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

# ---- inputs --------------------------------------------------------------------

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
empty_lod "$work/empty.lod"
empty_snd "$work/empty.snd"
first="${builds[0]}/cli/vantelm"

random_files "$work/large" 2000 102400 file
random_files "$work/small" 200 2048 small
for set in large small; do
    cp "$work/empty.lod" "$work/$set.lod"
    "$first" -q add "$work/$set.lod" "$work/$set"/*.dat
done
random_files "$work/existing" 10000 100 old
cp "$work/empty.lod" "$work/existing.lod"
"$first" -q add "$work/existing.lod" "$work/existing"/*.dat
mkdir -p "$work/added"
for i in $(seq -w 1 5000); do head -c $((50 + 10#$i % 200)) /dev/urandom > "$work/added/new$i.dat"; done
random_files "$work/sounds" 1000 10240 sound
mkdir -p "$work/raw"
"$first" -q extract --raw "$work/large.lod" -C "$work/raw"
tar cf "$work/raw.tar" -C "$work/raw" .

# ---- the runs ------------------------------------------------------------------

for run in $(seq 1 $runs); do
    echo "run $run of $runs" >&2
    if [ $have_magick = 1 ]; then
        rm -rf "$work/magick" && mkdir "$work/magick"
        record magick "$(timed "for f in '$work/images'/*.bmp; do convert \"\$f\" -dither None -colors 256 -type Palette \"BMP3:$work/magick/\$(basename \"\$f\")\"; done")"
    fi
    # Into a new file, as export writes one: cp over an existing copy would
    # truncate it, and ext4 flushes a truncated file in full when closed.
    record cp_large "$(timed "rm -f '$work/copy.lod' && cp '$work/large.lod' '$work/copy.lod'")"
    record cp_small "$(timed "rm -f '$work/copy.lod' && cp '$work/small.lod' '$work/copy.lod'")"
    record cat_snd "$(timed "cp '$work/empty.snd' '$work/cat.snd' && cat '$work/sounds'/*.dat >> '$work/cat.snd'")"
    record tar "$(timed "rm -rf '$work/out' && mkdir '$work/out' && tar xf '$work/raw.tar' -C '$work/out'")"
    for b in "${!builds[@]}"; do
        v="${builds[$b]}/cli/vantelm"
        cp "$work/empty.lod" "$work/bitmaps$b.lod"
        record "bitmaps$b" "$(timed "'$v' -q add '$work/bitmaps$b.lod' '$work/images'/*.bmp")"
        record "export_large$b" "$(timed "rm -f '$work/mod.lod' && '$v' -q export '$work/empty.lod' '$work/large.lod' '$work/mod.lod'")"
        record "export_small$b" "$(timed "rm -f '$work/mod.lod' && '$v' -q export '$work/empty.lod' '$work/small.lod' '$work/mod.lod'")"
        cp "$work/existing.lod" "$work/adds.lod"
        record "adds$b" "$(timed "'$v' -q add '$work/adds.lod' '$work/added'/*.dat")"
        cp "$work/empty.snd" "$work/sounds.snd"
        record "snd$b" "$(timed "'$v' -q add '$work/sounds.snd' '$work/sounds'/*.dat")"
        record "extract$b" "$(timed "rm -rf '$work/out' && '$v' -q extract --raw '$work/large.lod' -C '$work/out'")"
    done
done

# ---- figures -------------------------------------------------------------------

echo
echo "medians of $runs runs, milliseconds"
images=$(ls "$work/images" | wc -l)
[ $have_magick = 1 ] && echo "ImageMagick: $(report magick) ms for $images images = $(ratio $((images * 1000)) "$(report magick)") images/s"
for b in "${!builds[@]}"; do
    echo "== ${builds[$b]}"
    echo "bitmaps: $(report bitmaps$b) ms = $(ratio $((images * 1000)) "$(report bitmaps$b)") images/s"
    echo "export 2,000 x 100 KB: $(report export_large$b) ms, $(ratio "$(report export_large$b)" "$(report cp_large)") x cp ($(report cp_large) ms)"
    echo "export 200 x 2 KB: $(report export_small$b) ms, $(ratio "$(report export_small$b)" "$(report cp_small)") x cp ($(report cp_small) ms)"
    echo "5,000 small adds to 10,000 files: $(report adds$b) ms"
    echo "SND 1,000 x 10 KB adds: $(report snd$b) ms, $(ratio "$(report snd$b)" "$(report cat_snd)") x cat ($(report cat_snd) ms)"
    echo "extract 2,000 x 100 KB raw: $(report extract$b) ms, $(ratio "$(report extract$b)" "$(report tar)") x tar xf ($(report tar) ms)"
done

echo
echo "PSNR of level 0 against the original, dB"
header="image"
[ $have_magick = 1 ] && header="$header magick"
for b in "${!builds[@]}"; do header="$header build$b"; done
echo "$header"
for b in "${!builds[@]}"; do
    rm -rf "$work/levels$b" && "${builds[$b]}/cli/vantelm" -q extract "$work/bitmaps$b.lod" -C "$work/levels$b"
done
for f in "$work/images"/*.bmp; do
    name=$(basename "$f" .bmp)
    line="$name"
    [ $have_magick = 1 ] && line="$line $("$tool" psnr "$f" "$work/magick/$name.bmp")"
    for b in "${!builds[@]}"; do line="$line $("$tool" psnr "$f" "$work/levels$b/$name.bmp")"; done
    echo "$line"
done
