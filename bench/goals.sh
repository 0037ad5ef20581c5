#!/bin/sh
# The four speed goals, measured in one run; prints them as a markdown
# section (and writes bench/results-cli.md through compare_cli.sh):
#  1. one Convert run of ten not-found rows <= 2 x ten open + read + close
#     of db/db2 (Google Benchmark, medians of 10 interleaved repetitions);
#  2. the not-found scan of a 64 MiB table <= 1.25 x a program that only
#     read()s it;
#  3. a batch of one million lines >= 10 x the lines a second of ICU (Node's
#     Intl);
#  4. a single conversion <= 2 x a process that only starts and exits.
# Needs hyperfine, python3 and node. Usage: bench/goals.sh [build dir]
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$build/bench/horone_bench" --benchmark_filter='ConvertTenRows/shipped_not_found|TenReads' \
  --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  grep '_median' > "$tmp/convert.csv"
bench/compare_cli.sh "$build" bench/results-cli.md > "$tmp/cli.txt" 2>"$tmp/cli.err" ||
  { cat "$tmp/cli.err" >&2; exit 1; }

# The figure after "<label>: " on a line of compare_cli.sh's output.
figure() { sed -n "s/.*$1: \([0-9.]*\) x.*/\1/p" "$tmp/cli.txt" | head -1; }
convert=$(awk -F, '/ConvertTenRows/ { c = $4 } /TenReads/ { f = $4 } END { printf "%.2f", c / f }' \
  "$tmp/convert.csv")
convert_us=$(awk -F, '/ConvertTenRows/ { c = $4 } /TenReads/ { f = $4 } END { printf "%.1f us against %.1f us", c, f }' \
  "$tmp/convert.csv")
scan=$(figure 'scan \/ read() floor')
batch=$(figure 'CLI \/ Node Intl')
single=$(figure 'horone-convert 2010 \/ bare process')
single_cpu=$(figure 'CPU time ratio')
verdict() { awk -v v="$1" -v b="$2" -v op="$3" 'BEGIN { ok = op == "<=" ? v <= b : v >= b; print ok ? "met" : "missed" }'; }

echo "| goal | bound | measured | |"
echo "|:---|---:|---:|:---|"
echo "| Convert, ten not-found rows / ten reads of db/db2 | <= 2 | $convert x | $(verdict "$convert" 2 '<=') ($convert_us, medians) |"
echo "| 64 MiB not-found scan / read() floor | <= 1.25 | $scan x | $(verdict "$scan" 1.25 '<=') (median wall time) |"
echo "| batch of 1 M lines / Node Intl (ICU), lines a second | >= 10 | $batch x | $(verdict "$batch" 10 '>=') (median wall time) |"
echo "| horone-convert 2010 / bare process | <= 2 | $single x | $(verdict "$single" 2 '<=') (median wall time; CPU time $single_cpu x) |"
