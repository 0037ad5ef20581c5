#!/bin/sh
# Date batches of two builds of horone-convert side by side, by CPU time
# (user + system of each process), interleaved: each round runs every
# command once, so load that comes and goes on a shared machine falls on
# both builds alike. Inputs from bench/make_inputs.py: a million date lines
# 1873-2087 and a million dates 645-1872, each with and without --dates,
# and the plain year lines of the same years. Medians of ROUNDS (5).
# Usage: bench/compare_dates.sh OLD_PROGRAM NEW_PROGRAM
set -eu
[ $# -eq 2 ] || { echo "usage: $0 OLD_PROGRAM NEW_PROGRAM" >&2; exit 2; }
src=$(cd "$(dirname "$0")/.." && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
python3 "$src/bench/make_inputs.py" "$src/db" "$dir" > /dev/null
python3 - "$1" "$2" "$src" "$dir" "${ROUNDS:-5}" <<'PY'
import os, resource, sys
old, new, src, d, rounds = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])
cases = [('date lines', 'dates.txt', []), ('date lines, --dates', 'dates.txt', ['--dates']),
         ('their year lines', 'date-years.txt', []),
         ('dates before 1873', 'old-dates.txt', []),
         ('dates before 1873, --dates', 'old-dates.txt', ['--dates']),
         ('their year lines', 'old-date-years.txt', [])]
null = os.open(os.devnull, os.O_WRONLY)
times = {}
for _ in range(rounds):
    for name, f, opts in cases:
        for label, prog in (('old', old), ('new', new)):
            inp = os.open(os.path.join(d, f), os.O_RDONLY)
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            pid = os.posix_spawn(prog, [prog, '-C', src] + opts, os.environ,
                                 file_actions=[(os.POSIX_SPAWN_DUP2, inp, 0),
                                               (os.POSIX_SPAWN_DUP2, null, 1)])
            os.waitpid(pid, 0)
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            os.close(inp)
            times.setdefault((name, f, label), []).append(
                after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
med = {k: sorted(v)[len(v) // 2] for k, v in times.items()}
print('| input (a million lines) | old | new | new / old |')
print('|:---|---:|---:|---:|')
for name, f, opts in cases:
    o, n = med[(name, f, 'old')], med[(name, f, 'new')]
    print('| %s (%s%s) | %.0f ms | %.0f ms | %.2f |' % (name, f, ' ' + ' '.join(opts) if opts else '', o * 1e3, n * 1e3, n / o))
for label in ('old', 'new'):
    y, oy = med[('their year lines', 'date-years.txt', label)], med[('their year lines', 'old-date-years.txt', label)]
    print('%s: date/year %.2f x, --dates/year %.2f x; before 1873: date/year %.2f x, --dates/year %.2f x (lines a second, CPU time)' % (
        label, y / med[('date lines', 'dates.txt', label)], y / med[('date lines, --dates', 'dates.txt', label)],
        oy / med[('dates before 1873', 'old-dates.txt', label)], oy / med[('dates before 1873, --dates', 'old-dates.txt', label)]))
PY
