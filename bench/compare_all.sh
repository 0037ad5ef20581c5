#!/bin/sh
# Side-by-side benchmarks; writes bench/results.md (and, through goals.sh,
# bench/results-cli.md) and prints them:
#  1. the four speed goals in one run (bench/goals.sh)
#  2. the hand-written fast paths against the plain library forms
#     (bench/compare_fast_paths.sh)
#  3. CLI not-found scan of a 64 MiB table vs grep -F -c and rg -F -c
#  4. one Convert run of ten rows (years, not found, dates) vs ten open +
#     read + close of the table
#  5. window start-up to first shown frame, and peak RSS, vs a bare Qt window
#     (and vs the same with one line of Japanese text, which loads the fonts).
#     HORONE_BEFORE=PROGRAM adds another build of the window (an older one)
#     to the same run, side by side.
# The bounds these figures are judged by, and why: docs/benchmarks-convert.md
# (the rows, the window, the fast paths) and docs/batch.md (the batches).
# The results file is written whole at the end (nothing in it is kept).
# Needs hyperfine, python3, node, xvfb-run and xdotool; the window build for
# 5 (HORONE_NO_WINDOW=1 leaves it out). Usage: bench/compare_all.sh [build dir]
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
results=bench/results.md
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
out=$tmp/results.md
# Puts the results in place whole and prints them.
finish() {
  cp "$out" "$results.new" && mv "$results.new" "$results"
  cat "$results"
}

{
  echo "# Benchmarks ($(date -u +%Y-%m-%d), $(nproc) cores, commit $(git rev-parse --short HEAD 2>/dev/null || echo unknown))"
  echo
  echo "Run by bench/compare_all.sh. The machine may be shared: each comparison runs"
  echo "its forms side by side (interleaved repetitions or one hyperfine run) and"
  echo "reports medians."
  echo
  echo "## The four speed goals, in one run (bench/goals.sh)"
  echo
  echo "Details of the last three in bench/results-cli.md."
  echo
  bench/goals.sh "$build"
  echo
  echo "## Fast paths against the plain library forms (bench/compare_fast_paths.sh)"
  echo
  echo "BM_Search: the scan's loop over a table in memory; BM_SearchRow: each row"
  echo "alone; BM_TenRowsFromFiles: ten rows each reading db/db1 or db/db2 in 64 KiB"
  echo "blocks, with the read alone beside them; BM_Index*: both shipped tables, or"
  echo "the 64 MiB one, indexed whole, then 100,000 mixed lookups (held_bytes: the"
  echo "table's copy and its index); BM_HoldTable: a fresh buffer of 8 or 64 MiB"
  echo "filled as a table is read."
  echo
  bench/compare_fast_paths.sh "$build"
  echo
  echo "## Not-found scan of a 64 MiB table (whole process)"
  echo
} > "$out"
bench/compare_scan.sh "$build" "$tmp/scan.md" > "$tmp/scan.txt"
sed "s|$tmp|\$tmp|g; s|/tmp/tmp\.[A-Za-z0-9]*|\$tmp|g" "$tmp/scan.md" >> "$out"
grep ' x grep ' "$tmp/scan.txt" | sed "s/^/    /; s|/tmp/tmp\.[A-Za-z0-9]*|\$tmp|g" >> "$out"

echo >> "$out"
echo "## Convert run of ten rows vs ten open + read + close (Google Benchmark)" >> "$out"
echo >> "$out"
"$build/bench/horone_bench" --benchmark_filter='ConvertTenRows|TenReads' \
  --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null | grep '_median' > "$tmp/convert.csv"
floor=$(awk -F, '/TenReadsOfEraTable/ { print $4 }' "$tmp/convert.csv")
awk -F, -v floor="$floor" '{ gsub(/"/, "", $1); printf "    %-45s %9.1f us  %.2f x floor\n", $1, $4, $4 / floor }' \
  "$tmp/convert.csv" >> "$out"
awk -F, -v floor="$floor" '/shipped_dates/ { printf "    ten date rows: %.2f ms, %.2f x ten reads of db/db2\n", $4 / 1000, $4 / floor }' \
  "$tmp/convert.csv" >> "$out"
awk -F, -v floor="$floor" '/shipped_old_dates/ { printf "    ten date rows before 1873: %.2f ms, %.2f x ten reads of db/db2\n", $4 / 1000, $4 / floor }' \
  "$tmp/convert.csv" >> "$out"

if [ "${HORONE_NO_WINDOW:-0}" = 1 ]; then
  printf '\n## Window start-up\n\nNot run this time (HORONE_NO_WINDOW=1).\n' >> "$out"
  finish
  exit 0
fi
echo >> "$out"
echo "## Window start-up to first shown frame and peak RSS (xvfb)" >> "$out"
echo >> "$out"
cat > "$tmp/start.sh" <<'EOS'
#!/bin/sh
# start.sh PROGRAM TITLE RSSFILE: time until the window is visible
# (polled every 10 ms; xdotool's own --sync waits in 0.5 s steps, and
# polling without a pause exhausts the X server's client slots).
"$1" & pid=$!
tries=0
until xdotool search --onlyvisible --name "$2" >/dev/null 2>&1; do
  tries=$((tries + 1))
  if [ $tries -gt 1000 ] || ! kill -0 $pid 2>/dev/null; then
    echo "start.sh: no window from $1" >&2
    kill $pid 2>/dev/null
    exit 1
  fi
  sleep 0.01
done
grep VmHWM /proc/$pid/status | awk '{ print $2 }' >> "$3"
kill $pid; wait $pid 2>/dev/null || true
EOS
chmod +x "$tmp/start.sh"
before_command=""
[ -z "${HORONE_BEFORE:-}" ] ||
  before_command="\"$tmp/start.sh $HORONE_BEFORE ^ホロネ\\\$ $tmp/rss-before\""
cat > "$tmp/inner.sh" <<EOS
#!/bin/sh
cd "$PWD"
hyperfine -N -w 3 -r 20 --show-output --export-markdown "$tmp/start.md" \
  --export-csv "$tmp/start.csv" \
  "$tmp/start.sh $build/ui/horone ^ホロネ\$ $tmp/rss-horone" \
  "$tmp/start.sh $build/bench/horone_bare_window ^bare-window\$ $tmp/rss-bare" \
  "$tmp/start.sh $build/bench/horone_bare_label_window ^bare-label-window\$ $tmp/rss-label" \
  $before_command \
  > "$tmp/start.txt"
EOS
chmod +x "$tmp/inner.sh"
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$tmp/inner.sh"
sed "s|$tmp|\$tmp|g" "$tmp/start.md" >> "$out"
rss_h=$(sort -n "$tmp/rss-horone" | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
rss_b=$(sort -n "$tmp/rss-bare" | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
rss_l=$(sort -n "$tmp/rss-label" | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
# Start-up: mean and median of each command (hyperfine's CSV: command, mean,
# stddev, median, ...), in the order run.
awk -F, 'NR > 1 { print $2 * 1000, $4 * 1000 }' "$tmp/start.csv" > "$tmp/start-times"
start_h=$(sed -n 1p "$tmp/start-times"); start_b=$(sed -n 2p "$tmp/start-times")
start_l=$(sed -n 3p "$tmp/start-times")
{
  echo
  echo "$start_h $start_b $start_l" | awk '{
    printf "    start-up (mean / median): horone %.1f / %.1f ms; bare window %.1f / %.1f ms (%.2f / %.2f x);", $1, $2, $3, $4, $1 / $3, $2 / $4
    printf " bare window with one line of Japanese text %.1f / %.1f ms (%.2f / %.2f x)\n", $5, $6, $1 / $5, $2 / $6 }'
  if [ -n "${HORONE_BEFORE:-}" ]; then
    rss_o=$(sort -n "$tmp/rss-before" | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
    start_o=$(sed -n 4p "$tmp/start-times")
    echo "$start_o $start_l $rss_o $rss_l" | awk '{
      printf "    before (%s): start-up %.1f / %.1f ms (%.2f / %.2f x the bare window with Japanese text); peak RSS %d KiB (%.2f x)\n", ENVIRON["HORONE_BEFORE"], $1, $2, $1 / $3, $2 / $4, $5, $5 / $6 }'
  fi
  echo "    peak RSS (median): horone $rss_h KiB; bare window $rss_b KiB ($(awk -v a="$rss_h" -v b="$rss_b" 'BEGIN { printf "%.2f", a / b }') x);" \
    "bare window with one line of Japanese text $rss_l KiB ($(awk -v a="$rss_h" -v b="$rss_l" 'BEGIN { printf "%.2f", a / b }') x)"
} >> "$out"
finish
