#!/bin/sh
# Whole-process time of a not-found scan of a 64 MiB table:
# horone-convert against grep -F -c (and rg -F -c when installed).
# Usage: bench/compare_scan.sh [build dir] [results file]
set -eu
build=${1:-build}
results=${2:-bench/results-scan.md}
cli="$build/cli/horone-convert"
[ -x "$cli" ] || { echo "build $cli first" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "install hyperfine" >&2; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/db"
# Lines shaped like the era table: 平成<n>,<year>, repeated to 64 MiB.
heisei=$(printf '\225\275\220\254')
awk -v era="$heisei" 'BEGIN { for (y = 1596; y <= 2087; y++) printf "%s%d,%d\n", era, y % 64, y }' \
  > "$dir/chunk"
: > "$dir/db/db2"
while [ "$(stat -c %s "$dir/db/db2")" -lt 67108864 ]; do cat "$dir/chunk" "$dir/chunk" "$dir/chunk" "$dir/chunk" >> "$dir/db/db2"; done
needle=H2088

set -- "grep -F -c $needle $dir/db/db2" "$cli -C $dir $needle"
command -v rg >/dev/null && set -- "$@" "rg -F -c $needle $dir/db/db2"
hyperfine -N -i -w 3 -r 30 --export-json "$dir/times.json" --export-markdown "$results" "$@"
awk -F'"' '/"command"/ { cmd = $4 } /"mean"/ { split($0, a, ":"); gsub(/[ ,]/, "", a[2]); print a[2], cmd }' \
  "$dir/times.json" |
  awk 'NR == 1 { base = $1 } { t = $1; $1 = ""; printf "%.2f x grep  %7.1f ms %s\n", t / base, t * 1000, $0 }'
