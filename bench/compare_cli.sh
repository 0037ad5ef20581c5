#!/bin/sh
# horone-convert as a batch tool, whole processes timed by hyperfine
# (bench/make_inputs.py writes the inputs):
#  1. one million mixed lines (Western years, era years in several forms,
#     10 % not found) against a filter that only reads the lines and writes
#     a fixed answer for each (bench/fixed_answer.cpp), Node's Intl
#     (Western -> era, the same count of years, one reused formatter), a
#     plain Python dictionary over the two tables (read once) and cat;
#  2. a single conversion (horone-convert 2010) against a process that only
#     starts and exits;
#  3. the not-found scan of a 64 MiB table (written with one write) against
#     a program that only read()s it;
#  4. one million date lines (both counts, several forms), with and without
#     --dates, against the one million plain year lines of the same years;
#     a column of a million dates drawn from 30,000 of those lines;
#     the same for one million dates before 1873;
#  5. the mixed lines under GNU parallel --pipe --keep-order, -j1 and -j2;
#  6. peak RSS of ten million mixed lines and of ten million distinct lines.
# HORONE_BEFORE=PROGRAM adds another build of horone-convert (an older one)
# to 1, 4 and 6, side by side. The bounds these figures are judged by, and
# why, stand in docs/batch.md.
# Usage: bench/compare_cli.sh [build dir] [results file]
set -eu
build=${1:-build}
results=${2:-bench/results-cli.md}
src=$(cd "$(dirname "$0")/.." && pwd)
cli="$build/cli/horone-convert"
bare="$build/bench/horone_bare_process"
readfile="$build/bench/horone_read_file"
fixed="$build/bench/horone_fixed_answer"
before=${HORONE_BEFORE:-}
for p in "$cli" "$bare" "$readfile" "$fixed" $before; do
  [ -x "$p" ] || { echo "build $p first" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "install hyperfine" >&2; exit 1; }
command -v python3 >/dev/null || { echo "install python3" >&2; exit 1; }
command -v parallel >/dev/null || { echo "install parallel" >&2; exit 1; }
node=$(command -v node || true)
[ -n "$node" ] || echo "node is missing: the Intl comparison is left out" >&2

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
runs=${RUNS:-10}

python3 "$src/bench/make_inputs.py" "$src/db" "$dir"

cat > "$dir/intl.js" <<'JS'
// Western year -> era year, one formatter for every line.
const fs = require('fs');
const years = fs.readFileSync(0, 'latin1').split('\n');
const format = new Intl.DateTimeFormat('ja-JP-u-ca-japanese',
  { era: 'long', year: 'numeric', timeZone: 'UTC' });
const out = [];
for (const y of years) if (y) out.push(format.format(Date.UTC(Number(y), 11, 31, 12)));
fs.writeFileSync(1, out.join('\n') + '\n');
JS
cat > "$dir/dict.py" <<'PY'
# The tables read once into a dictionary: first token of each line -> value.
import sys
def load(path):
    table = {}
    with open(path, 'rb') as f:
        for line in f.read().split(b'\n'):
            parts = line.split(b',')
            if len(parts) > 1: table.setdefault(parts[0], parts[1])
    return table
d1, d2 = load(sys.argv[1] + '/db/db1'), load(sys.argv[1] + '/db/db2')
out = []
for line in sys.stdin.buffer.read().split(b'\n')[:-1]:
    key = line.decode('utf-8').encode('cp932', 'replace')
    value = (d1.get(key) if b'1596' <= key <= b'2087' else d2.get(key))
    out.append(value.decode('cp932') if value else 'エラー')
sys.stdout.write('\n'.join(out) + '\n')
PY

# Sanity: the CLI answers the mixed input with 10 % エラー or so.
"$cli" -C "$src" < "$dir/mixed.txt" > "$dir/out.txt"
errors=$(grep -c '^エラー$' "$dir/out.txt" || true)
echo "CLI: $(wc -l < "$dir/out.txt") lines, $errors エラー"

set -- "$cli -C $src < $dir/mixed.txt > $dir/out.txt" \
  "python3 $dir/dict.py $src < $dir/mixed.txt > $dir/out-py.txt" \
  "cat $dir/mixed.txt > $dir/out-cat.txt" \
  "$fixed < $dir/mixed.txt > $dir/out-fixed.txt"
[ -n "$node" ] && set -- "$@" "$node $dir/intl.js < $dir/years.txt > $dir/out-node.txt"
[ -n "$before" ] && set -- "$@" "$before -C $src < $dir/mixed.txt > $dir/out-before.txt"
hyperfine -w 2 -r "$runs" --export-json "$dir/batch.json" --export-markdown "$dir/batch.md" "$@" >&2
# Sanity: every date line is answered.
"$cli" -C "$src" < "$dir/dates.txt" > "$dir/out-dates.txt"
echo "CLI dates: $(wc -l < "$dir/out-dates.txt") lines, $(grep -c '^エラー$' "$dir/out-dates.txt" || true) エラー"
set -- "$cli -C $src < $dir/dates.txt > $dir/out-dates.txt" \
  "$cli -C $src < $dir/date-years.txt > $dir/out-date-years.txt" \
  "$cli -C $src --dates < $dir/dates.txt > $dir/out-dates-whole.txt"
[ -n "$before" ] && set -- "$@" "$before -C $src < $dir/dates.txt > $dir/out-dates-before.txt" \
  "$before -C $src < $dir/date-years.txt > $dir/out-date-years-before.txt" \
  "$before -C $src --dates < $dir/dates.txt > $dir/out-dates-whole-before.txt"
hyperfine -w 2 -r "$runs" --export-json "$dir/dates.json" --export-markdown "$dir/dates.md" "$@" >&2
set -- "$cli -C $src < $dir/date-column.txt > $dir/out-column.txt" \
  "$cli -C $src --dates < $dir/date-column.txt > $dir/out-column-whole.txt"
[ -n "$before" ] && set -- "$@" "$before -C $src < $dir/date-column.txt > $dir/out-column-before.txt" \
  "$before -C $src --dates < $dir/date-column.txt > $dir/out-column-whole-before.txt"
hyperfine -w 2 -r "$runs" --export-json "$dir/column.json" --export-markdown "$dir/column.md" "$@" >&2
set -- "$cli -C $src < $dir/old-dates.txt > $dir/out-old-dates.txt" \
  "$cli -C $src < $dir/old-date-years.txt > $dir/out-old-date-years.txt" \
  "$cli -C $src --dates < $dir/old-dates.txt > $dir/out-old-dates-whole.txt"
[ -n "$before" ] && set -- "$@" "$before -C $src < $dir/old-dates.txt > $dir/out-old-dates-before.txt" \
  "$before -C $src < $dir/old-date-years.txt > $dir/out-old-date-years-before.txt" \
  "$before -C $src --dates < $dir/old-dates.txt > $dir/out-old-dates-whole-before.txt"
hyperfine -w 2 -r "$runs" --export-json "$dir/old-dates.json" --export-markdown "$dir/old-dates.md" "$@" >&2
# --pipe through parallel's own pipe; --pipepart, cutting the file in place.
hyperfine -w 1 -r 3 --export-json "$dir/parallel.json" --export-markdown "$dir/parallel.md" \
  "parallel --will-cite --pipe --keep-order -j1 --block 1M $cli -C $src < $dir/mixed.txt > $dir/out-j1.txt" \
  "parallel --will-cite --pipe --keep-order -j2 --block 1M $cli -C $src < $dir/mixed.txt > $dir/out-j2.txt" \
  "parallel --will-cite --pipepart -a $dir/mixed.txt --keep-order -j1 --block 1M $cli -C $src > $dir/out-p1.txt" \
  "parallel --will-cite --pipepart -a $dir/mixed.txt --keep-order -j2 --block 1M $cli -C $src > $dir/out-p2.txt" >&2
for f in j1 j2 p1 p2; do
  cmp -s "$dir/out.txt" "$dir/out-$f.txt" || { echo "parallel ($f) answered otherwise" >&2; exit 1; }
done
# Peak RSS (GNU time's %M, KiB): ten million mixed lines (the million ten
# times over) and ten million distinct lines (1 to 10000000).
for i in 1 2 3 4 5 6 7 8 9 10; do cat "$dir/mixed.txt"; done > "$dir/mixed10.txt"
seq 10000000 > "$dir/distinct10.txt"
rss() {  # program, input
  /usr/bin/env time -f %M "$1" -C "$src" < "$2" 2>&1 > /dev/null | tail -1
}
{
  for p in "$cli" $before; do
    echo "    $(rss "$p" "$dir/mixed10.txt") KiB peak RSS, ten million mixed lines      $p"
    echo "    $(rss "$p" "$dir/distinct10.txt") KiB peak RSS, ten million distinct lines   $p"
  done
} > "$dir/rss.txt"
rm -f "$dir/mixed10.txt" "$dir/distinct10.txt"
hyperfine -N -w 20 -r $((runs * 20)) --export-json "$dir/single.json" --export-markdown "$dir/single.md" \
  "$cli -C $src 2010" "$bare" >&2
hyperfine -N -w 3 -r $((runs * 3)) --export-json "$dir/scan.json" --export-markdown "$dir/scan.md" \
  "$cli -C $dir/big H2088" "$readfile $dir/big/db/db2" >&2

# CPU time (user + system) per run of each command, median of 5 rounds of
# 200 runs: steadier than wall time on a machine others are using.
cpu() {
  python3 - "$@" <<'PY'
import os, resource, sys
cmds = [c.split() for c in sys.argv[1:]]
rounds = {i: [] for i in range(len(cmds))}
null = os.open(os.devnull, os.O_WRONLY)
for _ in range(5):
    for i, c in enumerate(cmds):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        for _ in range(200):
            pid = os.posix_spawn(c[0], c, os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, null, 1)])
            os.waitpid(pid, 0)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        rounds[i].append((after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime) / 200 * 1e3)
medians = []
for i, c in enumerate(cmds):
    v = sorted(rounds[i]); medians.append(v[2])
    print('    %.3f ms CPU a run (median of 5 rounds, %.3f-%.3f)  %s' % (v[2], v[0], v[-1], ' '.join(c)))
print('    CPU time ratio: %.2f x' % (medians[0] / medians[1]))
PY
}
cpu "$cli -C $src 2010" "$bare" > "$dir/single-cpu.txt"

# mean, median, min, max per command from a hyperfine JSON file
stats() {
  python3 - "$1" <<'PY'
import json, sys
for r in json.load(open(sys.argv[1]))['results']:
    print(r['mean'], r['median'], r['min'], r['max'], r['command'])
PY
}
{
  echo "## horone-convert: batch, single run, 64 MiB scan ($(date -u +%Y-%m-%d), $(nproc) cores, $runs runs)"
  echo
  echo "\$tmp is the script's temporary folder, . the source tree."
  echo
  echo '### One million mixed lines'
  echo
  cat "$dir/batch.md"
  echo
  stats "$dir/batch.json" | awk '
    { n[NR] = $2; $1 = $2 = $3 = $4 = ""; c[NR] = $0 }
    END {
      for (i = 1; i <= NR; i++) printf "    %-8.0f lines/s (median)  %s\n", 1e6 / n[i], c[i]
      printf "    CLI / fixed-answer filter: %.2f x the time\n", n[1] / n[4]
      if (NR >= 5) printf "    CLI / Node Intl: %.2f x the lines per second\n", n[5] / n[1]
      printf "    CLI / Python dictionary: %.2f x the lines per second\n", n[2] / n[1]
      printf "    CLI / cat: %.2f x the time\n", n[1] / n[3]
      if (NR >= 6) printf "    CLI / the build before: %.2f x the lines per second\n", n[6] / n[1]
    }'
  echo
  echo '### One million date lines, with and without --dates, against the plain year lines of the same years'
  echo
  cat "$dir/dates.md"
  echo
  stats "$dir/dates.json" | awk '{ m[NR] = $2 } END {
    printf "    date lines / year lines: %.2f x the lines per second\n", m[2] / m[1]
    printf "    --dates lines / year lines: %.2f x the lines per second\n", m[2] / m[3]
    if (NR >= 6) printf "    the build before: date lines / year lines %.2f x, --dates lines / year lines %.2f x\n", m[5] / m[4], m[5] / m[6]
  }'
  echo
  echo '### A column of one million dates drawn from 30,000 date lines (birth dates), with and without --dates'
  echo
  cat "$dir/column.md"
  echo
  stats "$dir/column.json" | awk -v year="$(stats "$dir/dates.json" | awk 'NR == 2 { print $2 }')" '{ m[NR] = $2 } END {
    printf "    date column / year lines: %.2f x the lines per second; --dates: %.2f x\n", year / m[1], year / m[2]
    if (NR >= 4) printf "    the build before: %.2f x; --dates: %.2f x\n", year / m[3], year / m[4]
  }'
  echo
  echo '### One million dates before 1873, with and without --dates, against the plain year lines of the same years'
  echo
  cat "$dir/old-dates.md"
  echo
  stats "$dir/old-dates.json" | awk '{ m[NR] = $2 } END {
    printf "    date lines / year lines: %.2f x the lines per second\n", m[2] / m[1]
    printf "    --dates lines / year lines: %.2f x the lines per second\n", m[2] / m[3]
    if (NR >= 6) printf "    the build before: date lines / year lines %.2f x, --dates lines / year lines %.2f x\n", m[5] / m[4], m[5] / m[6]
  }'
  echo
  echo '### One million mixed lines under GNU parallel --keep-order (blocks of 1 MB)'
  echo
  cat "$dir/parallel.md"
  echo
  stats "$dir/parallel.json" | awk '{ m[NR] = $2 } END {
    printf "    --pipe -j1: %.0f lines/s, -j2: %.0f lines/s (median)\n", 1e6 / m[1], 1e6 / m[2]
    printf "    --pipepart -j1: %.0f lines/s, -j2: %.0f lines/s (median)\n", 1e6 / m[3], 1e6 / m[4] }'
  echo
  echo '### Peak RSS'
  echo
  cat "$dir/rss.txt"
  echo
  echo '### A single conversion against a bare process'
  echo
  cat "$dir/single.md"
  echo
  stats "$dir/single.json" | awk '{ m[NR] = $2 } END { printf "    horone-convert 2010 / bare process: %.2f x (median wall time)\n", m[1] / m[2] }'
  cat "$dir/single-cpu.txt"
  echo
  echo '### Not-found scan of a 64 MiB table against read()'
  echo
  cat "$dir/scan.md"
  echo
  stats "$dir/scan.json" | awk '{ m[NR] = $2 } END { printf "    scan / read() floor: %.2f x (median)\n", m[1] / m[2] }'
} | sed "s|$dir|\$tmp|g; s|$src|.|g" > "$results"
cat "$results"
