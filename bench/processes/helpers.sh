# Helpers the process benchmarks share; sourced once $work is set.

# Runs a command line quietly, answering its wall time in milliseconds.
# What earlier commands wrote goes to disk first, outside the time: its
# writing back would otherwise slow whatever runs next.
timed() {
    local start end
    sync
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
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

empty_lod() {  # a bitmaps archive (version QVVI) of no files
    { printf 'LOD\0QVVI'; head -c 248 /dev/zero; printf 'bitmaps'; head -c 9 /dev/zero
      printf '\x20\x01\0\0'; head -c 12 /dev/zero; } > "$1"
}
empty_snd() { head -c 4 /dev/zero > "$1"; }
random_files() {  # FOLDER COUNT SIZE PREFIX
    mkdir -p "$1"
    for i in $(seq -w 1 "$2"); do head -c "$3" /dev/urandom > "$1/$4$i.dat"; done
}

# Figures per name, one line each run: "NAME MILLISECONDS".
record() { echo "$1 $2" >> "$work/times"; }
report() {  # NAME: the median
    awk -v n="$1" '$1 == n {print $2}' "$work/times" | median
}
