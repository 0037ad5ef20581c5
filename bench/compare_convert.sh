#!/bin/sh
# One Convert run of ten rows (mixed, not found, dates) and ten open + read
# + close of db/db2, in two builds side by side: the runs of the two
# horone_bench programs alternate, round after round, and each row's
# median over the rounds is reported, also against the same program's own
# ten reads (its floor in that run). Writes bench/results-convert.md whole.
# Usage: bench/compare_convert.sh BEFORE_BENCH AFTER_BENCH [rounds] ["before|after"]
# (the last names the two builds in the results; their paths otherwise).
set -eu
cd "$(dirname "$0")/.."
before=$1 after=$2 rounds=${3:-15} label=${4:-$1|$2}
results=bench/results-convert.md
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

run() {  # run PROGRAM NAME: one repetition of each row, appended as "name,benchmark,us"
  "$1" --benchmark_filter='ConvertTenRows|TenReads' --benchmark_format=csv \
    --benchmark_min_time=0.2 2>/dev/null |
    awk -F, -v who="$2" 'NR > 1 && $1 ~ /BM_/ { gsub(/"/, "", $1); print who "," $1 "," $4 }' >> "$tmp/all.csv"
}
i=0
while [ $i -lt "$rounds" ]; do
  run "$before" before
  run "$after" after
  i=$((i + 1))
done

{
  echo "# Convert run of ten rows, two builds side by side ($(date -u +%Y-%m-%d), $(nproc) cores)"
  echo
  echo "Run by bench/compare_convert.sh: $rounds rounds, the two programs' runs"
  echo "alternating; medians of CPU time over the rounds; \"x floor\" is the row"
  echo "against the same program's ten open + read + close of db/db2 in the same"
  echo "rounds. The bounds: docs/benchmarks-convert.md."
  echo
  echo "before: ${label%%|*}"
  echo "after: ${label#*|}"
  echo
  echo "| benchmark | before | x floor | after | x floor | after / before |"
  echo "|:---|---:|---:|---:|---:|---:|"
  sort -t, -k1,1 -k2,2 -k3,3g "$tmp/all.csv" | awk -F, '
    { v[$1 "," $2, ++n[$1 "," $2]] = $3; names[$2] = 1 }
    function median(key,   c) { c = n[key]; return c % 2 ? v[key, (c + 1) / 2] : (v[key, c / 2] + v[key, c / 2 + 1]) / 2 }
    END {
      fb = median("before,BM_TenReadsOfEraTable"); fa = median("after,BM_TenReadsOfEraTable")
      for (name in names) {
        b = median("before," name); a = median("after," name)
        printf "| %s | %.1f us | %.2f | %.1f us | %.2f | %.2f |\n", name, b, b / fb, a, a / fa, a / b
      }
    }' | sort
} > "$tmp/results.md"
cp "$tmp/results.md" "$results.new" && mv "$results.new" "$results"
cat "$results"
