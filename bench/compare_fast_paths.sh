#!/bin/sh
# The hand-written fast paths against the plain library forms
# (bench/bench_fast_paths.cpp): every benchmark repeated, the repetitions
# of all of them interleaved at random, so that load from other programs
# falls on both forms alike. Prints a markdown table of median CPU times,
# each form against the hand-written one.
# Usage: bench/compare_fast_paths.sh [build dir] [repetitions]
set -eu
build=${1:-build}
reps=${2:-7}
bin="$build/bench/horone_bench_fast_paths"
[ -x "$bin" ] || { echo "build $bin first" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$bin" --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.1 --benchmark_format=json --benchmark_out="$tmp/out.json" \
  --benchmark_out_format=json > /dev/null 2>&1
python3 - "$tmp/out.json" <<'PY'
import json, re, sys
# The hand-written form first in each group, then the plain ones.
forms = ['handwritten', 'huge_pages', 'packed', 'string_view_find', 'memmem', 'malloc',
         'unordered_map', 'read_floor', 'iconv', 'reader']
groups = {}
for b in json.load(open(sys.argv[1]))['benchmarks']:
    if b.get('aggregate_name') != 'median':
        continue
    name = b['run_name']
    form = next((f for f in forms if f in name), None)
    if form is None:  # not an A/B (BM_DateShapes: where a date line's time goes)
        continue
    group = name.replace('_' + form, '').replace('/' + form, '')
    groups.setdefault(group, {})[form] = b
unit = {'us': 1, 'ms': 1000}
print('| benchmark | form | median CPU | against the hand-written form | |')
print('|:---|:---|---:|---:|:---|')
for group, by_form in sorted(groups.items()):
    first = next(by_form[f] for f in forms if f in by_form)
    base = first['cpu_time'] * unit[first['time_unit']]
    for f in forms:
        if f not in by_form:
            continue
        b = by_form[f]
        t = b['cpu_time'] * unit[b['time_unit']]
        extra = ' '.join('%s=%.3g' % (k, b[k]) for k in ('held_bytes', 'found') if k in b)
        shown = '%.3g us' % t if t < 10000 else '%.1f ms' % (t / 1000)
        print('| %s | %s | %s | %.2f x | %s |' % (group, f, shown, t / base, extra))
PY
