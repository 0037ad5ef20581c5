#!/bin/sh
# horone-convert under GNU parallel (--pipe --keep-order -j2, the input cut
# into blocks of about 64 KiB) answers 100 000 mixed lines byte for byte as
# one run does. Exits 77 (skipped) without parallel.
set -eu
cli=$1
src=$2
command -v parallel > /dev/null || { echo "parallel is not installed"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
python3 "$src/bench/make_inputs.py" "$src/db" "$dir" 100000 mixed
"$cli" -C "$src" < "$dir/mixed.txt" > "$dir/single.txt"
parallel --will-cite --pipe --keep-order -j2 --block 64k "$cli" -C "$src" \
  < "$dir/mixed.txt" > "$dir/parallel.txt"
[ "$(wc -l < "$dir/single.txt")" -eq 100000 ] || { echo "FAIL: $(wc -l < "$dir/single.txt") lines"; exit 1; }
cmp "$dir/single.txt" "$dir/parallel.txt" || { echo "FAIL: the answers differ"; exit 1; }
echo "100000 lines under parallel -j2 answered as one run"
