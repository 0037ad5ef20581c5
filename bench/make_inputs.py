#!/usr/bin/env python3
"""Writes the batch benchmarks' inputs into a folder, each file by one write:
  mixed.txt       a million lines: 45 % keys of db1, 45 % keys of db2 (every
                  written form), 10 % not found (x and a number)
  years.txt       a million Western years 1596-2087 (for Node's Intl)
  dates.txt       a million dates 1873-2087 in the forms people write them
  date-years.txt  the year of each date as a plain year line, same count and form
  old-dates.txt   a million dates 645-1872: era dates of db2's era years
                  (年月日, 朔日) and Western dates (y/m/d, 年月日)
  old-date-years.txt  the year of each of them as a plain year line
  date-column.txt a million dates drawn from 30,000 of dates.txt's (a column
                  of birth dates: each text repeated, about 33 times)
  big/db/db2      a 64 MiB era-shaped table without the key H2088 (db1 empty)
Usage: make_inputs.py DB_DIR OUT_DIR [LINES [mixed]]  (mixed: mixed.txt alone)"""
import os, random, sys

db, out = sys.argv[1], sys.argv[2]
count = int(sys.argv[3]) if len(sys.argv) > 3 else 1000000
random.seed(9)


def keys(name):
    with open(os.path.join(db, name), 'rb') as f:
        return [line.split(b',')[0].decode('cp932') for line in f.read().split(b'\n') if line]


def write(path, data):
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    view = memoryview(data)
    while view:
        view = view[os.write(fd, view):]
    os.close(fd)


western, era = keys('db1'), keys('db2')
lines = []
for i in range(count):
    r = random.random()
    if r < 0.45: lines.append(random.choice(western))
    elif r < 0.90: lines.append(random.choice(era))
    else: lines.append('x%d' % random.randrange(100000))
write(os.path.join(out, 'mixed.txt'), ('\n'.join(lines) + '\n').encode())
if sys.argv[4:] == ['mixed']:
    sys.exit(0)
write(os.path.join(out, 'years.txt'),
      ('\n'.join(str(random.randrange(1596, 2088)) for _ in range(count)) + '\n').encode())
chunk = b''.join(b'\x95\xbd\x90\xac%d,%d\n' % (y % 64, y) for y in range(1596, 2088))
table = (chunk * (64 * 2**20 // len(chunk) + 1))[:64 * 2**20]
table = table[:table.rindex(b'\n') + 1]
os.makedirs(os.path.join(out, 'big', 'db'), exist_ok=True)
write(os.path.join(out, 'big', 'db', 'db2'), table)
write(os.path.join(out, 'big', 'db', 'db1'), b'')
starts = [((1873, 1, 1), '明治', 1868, 'M'), ((1912, 7, 30), '大正', 1912, 'T'),
          ((1926, 12, 25), '昭和', 1926, 'S'), ((1989, 1, 8), '平成', 1989, 'H'),
          ((2019, 5, 1), '令和', 2019, 'R')]
dates, years = [], []
for i in range(count):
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
# Era years of db2 before 1873 written as a name and ASCII digits.
old_eras = []
with open(os.path.join(db, 'db2'), 'rb') as f:
    for line in f.read().split(b'\n'):
        parts = line.decode('cp932').split(',')
        if len(parts) < 2 or not parts[1].isdigit() or int(parts[1]) >= 1873: continue
        key = parts[0]
        name = key.rstrip('0123456789')
        if name == key or key[len(name)] == '0' or not name or any(
                c.isascii() or '\uff10' <= c <= '\uff5a' or c in '一二三四五六七八九十元' for c in name):
            continue
        old_eras.append((name, key[len(name):]))
old_dates, old_years = [], []
for i in range(count):
    form = random.randrange(4)
    m, d = random.randrange(1, 13), random.randrange(1, 29)
    if form < 2:
        name, n = random.choice(old_eras)
        day = '朔日' if form == 1 and d == 1 else '%d日' % d
        old_dates.append('%s%s年%d月%s' % (name, n, m, day)); old_years.append('%s%s年' % (name, n))
    else:
        y = random.randrange(645, 1873)
        if (y, m) == (1582, 10) and 5 <= d <= 14: d = 15
        old_dates.append('%d/%d/%d' % (y, m, d) if form == 2 else '%d年%d月%d日' % (y, m, d))
        old_years.append('%d' % y if form == 2 else '%d年' % y)
write(os.path.join(out, 'old-dates.txt'), ('\n'.join(old_dates) + '\n').encode())
write(os.path.join(out, 'old-date-years.txt'), ('\n'.join(old_years) + '\n').encode())
# Drawn last, so that the inputs above stay as they were.
column = random.sample(dates, 30000)
write(os.path.join(out, 'date-column.txt'),
      ('\n'.join(random.choice(column) for _ in range(count)) + '\n').encode())
