#!/usr/bin/env python3
"""Two or more builds of horone-convert on the same inputs, their runs
interleaved (A B C A B C ...) so that a machine others are using slows each
alike: wall time of the whole process per input, median and minimum.
Output goes to /dev/null (a file adds the same write to each).

Usage: bench/compare_builds.py RUNS INPUT_DIR PROGRAM... [-- INPUT...]
  INPUT names files of INPUT_DIR (bench/make_inputs.py writes them);
  by default mixed.txt, date-years.txt and dates.txt. Each PROGRAM runs as
  PROGRAM -C <source tree> < INPUT; "PROGRAM --dates" passes the option."""
import os
import statistics
import subprocess
import sys
import time

args = sys.argv[1:]
if len(args) < 3:
    sys.exit(__doc__)
runs, folder = int(args[0]), args[1]
programs, inputs = args[2:], ['mixed.txt', 'date-years.txt', 'dates.txt']
if '--' in programs:
    at = programs.index('--')
    programs, inputs = programs[:at], programs[at + 1:]
src = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
null = open(os.devnull, 'w')
for name in inputs:
    path = os.path.join(folder, name)
    times = {p: [] for p in programs}
    for r in range(runs + 2):  # two rounds of warm-up
        for p in programs:
            words = p.split()
            with open(path, 'rb') as f:
                start = time.perf_counter()
                subprocess.run([words[0], '-C', src] + words[1:], stdin=f, stdout=null, check=True)
                took = (time.perf_counter() - start) * 1e3
            if r >= 2:
                times[p].append(took)
    print('%s (%d interleaved runs)' % (name, runs))
    for p in programs:
        v = sorted(times[p])
        print('  %7.1f ms median  %7.1f ms min  %s' % (statistics.median(v), v[0], p))
