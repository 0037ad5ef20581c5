#!/bin/sh
# The figures the four speed goals judge, measured in one run; prints them
# as a markdown table (and writes bench/results-cli.md through
# compare_cli.sh):
#  1. one Convert run of ten not-found rows against ten open + read + close
#     of db/db2 (Google Benchmark, medians of 10 interleaved repetitions);
#  2. the not-found scan of a 64 MiB table against a program that only
#     read()s it;
#  3. a batch of one million lines against ICU (Node's Intl), lines a second;
#  4. a single conversion against a process that only starts and exits.
# It prints no bounds: those of 1 stand in docs/benchmarks-convert.md, those
# of 2 to 4 in docs/batch.md, each with why.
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
echo "| figure | measured | |"
echo "|:---|---:|:---|"
echo "| Convert, ten not-found rows / ten reads of db/db2 | $convert x | $convert_us, medians |"
echo "| 64 MiB not-found scan / read() floor | $scan x | median wall time |"
echo "| batch of 1 M lines / Node Intl (ICU), lines a second | $batch x | median wall time |"
echo "| horone-convert 2010 / bare process | $single x | median wall time; CPU time $single_cpu x |"
