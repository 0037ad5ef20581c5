#!/bin/sh
# horone-convert as a batch tool, whole processes timed by hyperfine:
#  1. one million mixed lines (Western years, era years in several forms,
#     10 % not found) against Node's Intl (Western -> era, the same count of
#     years, one reused formatter), a plain Python dictionary over the two
#     tables (read once) and cat (input and output only);
#  2. a single conversion (horone-convert 2010) against a process that only
#     starts and exits;
#  3. the not-found scan of a 64 MiB table (written with one write) against
#     a program that only read()s it;
#  4. one million date lines (both counts, several forms) against the one
#     million plain year lines of the same years, side by side.
# Usage: bench/compare_cli.sh [build dir] [results file]
set -eu
build=${1:-build}
results=${2:-bench/results-cli.md}
src=$(cd "$(dirname "$0")/.." && pwd)
cli="$build/cli/horone-convert"
bare="$build/bench/horone_bare_process"
readfile="$build/bench/horone_read_file"
for p in "$cli" "$bare" "$readfile"; do
  [ -x "$p" ] || { echo "build $p first" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "install hyperfine" >&2; exit 1; }
command -v python3 >/dev/null || { echo "install python3" >&2; exit 1; }
node=$(command -v node || true)
[ -n "$node" ] || echo "node is missing: the Intl comparison is left out" >&2

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
runs=${RUNS:-10}

# Inputs: 45 % keys of db1, 45 % keys of db2 (every written form), 10 % not
# found; and as many Western years for Node. Each file made by one write.
python3 - "$src/db" "$dir" <<'PY'
import os, random, sys
db, out = sys.argv[1], sys.argv[2]
random.seed(9)
def keys(name):
    with open(os.path.join(db, name), 'rb') as f:
        return [line.split(b',')[0].decode('cp932') for line in f.read().split(b'\n') if line]
western, era = keys('db1'), keys('db2')
lines = []
for i in range(1000000):
    r = random.random()
    if r < 0.45: lines.append(random.choice(western))
    elif r < 0.90: lines.append(random.choice(era))
    else: lines.append('x%d' % random.randrange(100000))
def write(path, data):
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    view = memoryview(data)
    while view: view = view[os.write(fd, view):]
    os.close(fd)
write(os.path.join(out, 'mixed.txt'), ('\n'.join(lines) + '\n').encode())
write(os.path.join(out, 'years.txt'),
      ('\n'.join(str(random.randrange(1596, 2088)) for _ in range(1000000)) + '\n').encode())
# 64 MiB era-shaped table without the key H2088, one write.
chunk = b''.join(b'\x95\xbd\x90\xac%d,%d\n' % (y % 64, y) for y in range(1596, 2088))
table = (chunk * (64 * 2**20 // len(chunk) + 1))[:64 * 2**20]
table = table[:table.rindex(b'\n') + 1]
os.makedirs(os.path.join(out, 'big', 'db'))
write(os.path.join(out, 'big', 'db', 'db2'), table)
write(os.path.join(out, 'big', 'db', 'db1'), b'')
# Dates from 1873 to 2087 in the forms people write them, and the year of
# each as a plain year line in the same count and form of count.
starts = [((1873, 1, 1), '明治', 1868, 'M'), ((1912, 7, 30), '大正', 1912, 'T'),
          ((1926, 12, 25), '昭和', 1926, 'S'), ((1989, 1, 8), '平成', 1989, 'H'),
          ((2019, 5, 1), '令和', 2019, 'R')]
dates, years = [], []
for i in range(1000000):
    y, m = random.randrange(1873, 2088), random.randrange(1, 13)
    d = random.randrange(1, 29)
    name, first, initial = [(n, f, c) for s, n, f, c in starts if s <= (y, m, d)][-1]
    n = y - first + 1
    form = random.randrange(6)
    if form == 0: dates.append('%d/%d/%d' % (y, m, d)); years.append('%d' % y)
    elif form == 1: dates.append('%d年%d月%d日' % (y, m, d)); years.append('%d年' % y)
    elif form == 2: dates.append('%d-%02d-%02d' % (y, m, d)); years.append('%d' % y)
    elif form == 3: dates.append('%s%d年%d月%d日' % (name, n, m, d)); years.append('%s%d年' % (name, n))
    elif form == 4: dates.append('%s%d.%d.%d' % (initial, n, m, d)); years.append('%s%d' % (initial, n))
    else: dates.append('%d年%d月' % (y, m)); years.append('%d年' % y)
write(os.path.join(out, 'dates.txt'), ('\n'.join(dates) + '\n').encode())
write(os.path.join(out, 'date-years.txt'), ('\n'.join(years) + '\n').encode())
PY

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
  "cat $dir/mixed.txt > $dir/out-cat.txt"
[ -n "$node" ] && set -- "$@" "$node $dir/intl.js < $dir/years.txt > $dir/out-node.txt"
hyperfine -w 2 -r "$runs" --export-json "$dir/batch.json" --export-markdown "$dir/batch.md" "$@" >&2
# Sanity: every date line is answered.
"$cli" -C "$src" < "$dir/dates.txt" > "$dir/out-dates.txt"
echo "CLI dates: $(wc -l < "$dir/out-dates.txt") lines, $(grep -c '^エラー$' "$dir/out-dates.txt" || true) エラー"
hyperfine -w 2 -r "$runs" --export-json "$dir/dates.json" --export-markdown "$dir/dates.md" \
  "$cli -C $src < $dir/dates.txt > $dir/out-dates.txt" \
  "$cli -C $src < $dir/date-years.txt > $dir/out-date-years.txt" >&2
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
      if (NR >= 4) printf "    CLI / Node Intl: %.2f x the lines per second\n", n[4] / n[1]
      printf "    CLI / Python dictionary: %.2f x the lines per second\n", n[2] / n[1]
      printf "    CLI / cat: %.2f x the time\n", n[1] / n[3]
    }'
  echo
  echo '### One million date lines against the plain year lines of the same years'
  echo
  cat "$dir/dates.md"
  echo
  stats "$dir/dates.json" | awk '{ m[NR] = $2 } END { printf "    date lines / year lines: %.2f x the lines per second (bound 0.5 x)\n", m[2] / m[1] }'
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
