#!/bin/bash
# The two adds a batch prepares on every core, whole processes side by side
# against their floors; each vantelm build given (a build folder with
# cli/vantelm) times them in the same runs; each figure is the median of 5.
#
#   bench/processes/adds.sh BUILD [BUILD...]
#
# - bitmaps: 20 true-colour 256 x 256 BMP files (17 photo-like ones of
#   bench/PhotoLike.h and ImageMagick's rose:, wizard: and granite:) added to
#   a bitmaps archive in one command, against ImageMagick's `convert IN
#   -dither None -colors 256 -type Palette BMP3:OUT`, a process per image;
#   with the PSNR of level 0 against the original for every image.
# - folder: a folder of 1,000 files of 10 KB (random bytes: data records
#   above 256 bytes, which the format packs) added to an empty LOD in one
#   command, against `cp -r` of the folder and `zip -0 -r` of it.
#
# Run the whole script under taskset -c 0,1 for the figures on 2 cores. The
# first build's bench_bitmaps (configure it with -DVANTELM_BUILD_BENCHMARKS=ON)
# makes the images and measures PSNR. ImageMagick is Debian's imagemagick.
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 BUILD [BUILD...]" >&2
    exit 2
fi
builds=()
for build in "$@"; do builds+=("$(cd "$build" && pwd)"); done
tool="${builds[0]}/bench/processes/bench_bitmaps"
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/helpers.sh"
command -v convert >/dev/null || { echo "ImageMagick's convert is missing" >&2; exit 1; }

mkdir -p "$work/images"
"$tool" photos "$work/images" 17
for sample in rose wizard granite; do
    convert "$sample:" -resize '256x256!' -type TrueColor "BMP3:$work/images/$sample.bmp"
done
empty_lod "$work/empty.lod"
random_files "$work/folder" 1000 10240 file

for run in $(seq 1 "$runs"); do
    echo "run $run of $runs" >&2
    rm -rf "$work/magick" && mkdir "$work/magick"
    record magick "$(timed "for f in '$work/images'/*.bmp; do convert \"\$f\" -dither None -colors 256 -type Palette \"BMP3:$work/magick/\$(basename \"\$f\")\"; done")"
    record cp "$(timed "rm -rf '$work/copy' && cp -r '$work/folder' '$work/copy'")"
    record zip "$(timed "rm -f '$work/folder.zip' && cd '$work' && zip -q -0 -r folder.zip folder")"
    for b in "${!builds[@]}"; do
        v="${builds[$b]}/cli/vantelm"
        cp "$work/empty.lod" "$work/bitmaps$b.lod"
        record "bitmaps$b" "$(timed "'$v' -q add '$work/bitmaps$b.lod' '$work/images'/*.bmp")"
        cp "$work/empty.lod" "$work/folder$b.lod"
        record "folder$b" "$(timed "'$v' -q add '$work/folder$b.lod' '$work/folder'")"
    done
done

echo
echo "medians of $runs runs on $(nproc) cores, milliseconds"
echo "ImageMagick, 20 images: $(report magick) ms; cp -r of the folder: $(report cp) ms; zip -0 -r: $(report zip) ms"
for b in "${!builds[@]}"; do
    echo "== ${builds[$b]}"
    echo "bitmaps: $(report bitmaps$b) ms, $(ratio "$(report bitmaps$b)" "$(report magick)") x ImageMagick"
    echo "folder: $(report folder$b) ms, $(ratio "$(report folder$b)" "$(report cp)") x cp -r, $(ratio "$(report folder$b)" "$(report zip)") x zip -0"
done

echo
echo "PSNR of level 0 against the original, dB (lead: the build's least margin over ImageMagick)"
header="image magick"
for b in "${!builds[@]}"; do
    header="$header build$b"
    rm -rf "$work/levels$b" && "${builds[$b]}/cli/vantelm" -q extract "$work/bitmaps$b.lod" -C "$work/levels$b"
done
echo "$header"
for f in "$work/images"/*.bmp; do
    name=$(basename "$f" .bmp)
    magick=$("$tool" psnr "$f" "$work/magick/$name.bmp")
    line="$name $magick"
    for b in "${!builds[@]}"; do
        ours=$("$tool" psnr "$f" "$work/levels$b/$name.bmp")
        line="$line $ours"
        echo "$b $(awk -v a="$ours" -v m="$magick" 'BEGIN {printf "%.2f", a - m}')" >> "$work/leads"
    done
    echo "$line"
done
for b in "${!builds[@]}"; do
    echo "build$b least lead: $(awk -v b="$b" '$1 == b {print $2}' "$work/leads" | sort -n | head -1) dB"
done
