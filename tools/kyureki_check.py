#!/usr/bin/env python3
"""Checks tools/kyureki.txt against other references, month by month.

Usage: kyureki_check.py <kyureki.txt> [--bx kyureki.tsv] [--genten kyuureki-genten.json]
                         [--gengo gengo.tsv --eradays db/db3]

--bx: h20y6m/BXjakyureki's support/kyureki.tsv (MIT; from 国立天文台's
日本の暦日データベース, 1392-1872, one line a month: the Western date of the
month's 1日 (Julian before 1582-10-15), the month ("閏" before a leap month),
大 or 小). Every month of those years must agree in first day, leap and
length.
--genten: manakai/data-locale's data/calendar/kyuureki-genten.json (CC0),
part of 日本暦日原典 (4th edition): the first days of some months, proleptic
Gregorian. The months where it differs are listed, not counted as faults.
--gengo with --eradays: BXjakyureki's support/gengo.tsv (the eras from
応永 on, each with the day it was proclaimed, from the same database)
against the generated era days, db/db3 (code page 932).
Exits 1 when a month differs from --bx or an era's first day from --gengo.
"""
import json
import re
import sys

sys.path.insert(0, __file__.rsplit('/', 1)[0])
from kyureki_days import gregorian_to_day, western_to_day, day_to_western  # noqa: E402


def months_of(path):
    """{(year, month, leap): (first day, length)} from kyureki.txt."""
    months = {}
    end = None
    for line in open(path, encoding='utf-8'):
        line = line.split('#', 1)[0].split()
        if not line:
            continue
        y, m, d = map(int, line[1].split('-'))
        if line[0] == 'end':
            end = western_to_day(y, m, d)
            continue
        year, day = int(line[0]), western_to_day(y, m, d)
        leap = int(line[3][1:]) if len(line) > 3 else 0
        number = 0
        for i, c in enumerate(line[2]):
            is_leap = leap and i == leap
            if not is_leap:
                number += 1
            length = 30 if c == '大' else 29
            months[(year, number, bool(is_leap))] = (day, length)
            day += length
    return months, end


def fmt(day):
    return '%04d-%02d-%02d' % day_to_western(day)


def check_bx(months, path):
    faults = 0
    seen = 0
    year = None
    for line in open(path, encoding='utf-8'):
        f = line.rstrip('\n').split('\t')
        y, m, d = map(int, f[0].split('/'))
        day = western_to_day(y, m, d)
        mm = re.search(r'(閏?)(\d+)月01日$', f[1])
        leap, month = mm.group(1) == '閏', int(mm.group(2))
        if month == 1 and not leap:
            year = y
        length = {'大': 30, '小': 29}[f[5]]
        seen += 1
        ours = months.get((year, month, leap))
        if ours is None:
            print('bx: %d %s%d月 (%s) not in the list' % (year, '閏' if leap else '', month, f[0]))
            faults += 1
        elif ours != (day, length) and not (year == 1872 and month == 12 and ours[0] == day):
            print('bx: %d %s%d月: %s %d days there, %s %d here' % (
                year, '閏' if leap else '', month, f[0], length, fmt(ours[0]), ours[1]))
            faults += 1
    ours = sum(1 for k in months if k[0] >= 1392)
    if ours != seen:
        print('bx: %d months there, %d here from 1392' % (seen, ours))
        faults += 1
    print('bx: %d months of 1392-1872 compared, %d differ' % (seen, faults))
    return faults


def check_genten(months, path):
    mapping = json.load(open(path, encoding='utf-8'))['mapping']
    by_day = {v[0]: k for k, v in months.items()}
    compared = differ = 0
    for g, k in sorted(mapping.items()):
        gy, gm, gd = map(int, g.split('-'))
        mm = re.match(r"(\d+)-(\d+)('?)-(\d+)$", k)
        year, month, leap, d = int(mm.group(1)), int(mm.group(2)), mm.group(3) == "'", int(mm.group(4))
        if year < 645 or year > 1872 or d != 1:
            continue
        compared += 1
        day = gregorian_to_day(gy, gm, gd)
        ours = months.get((year, month, leap))
        if ours is None or ours[0] != day:
            differ += 1
            here = by_day.get(day)
            print('genten: %d %s%d月1日 = %s there; here %s%s' % (
                year, '閏' if leap else '', month, fmt(day),
                fmt(ours[0]) if ours else 'no such month',
                '' if here is None else ' (that day is %d %s%d月1日 here)' % (
                    here[0], '閏' if here[2] else '', here[1])))
    print('genten: %d months of 645-1872 compared, %d differ' % (compared, differ))
    notes = json.load(open(path, encoding='utf-8'))['notes']
    marked = sorted(k for k in notes if '0645' <= k[:4] <= '1872')
    print('genten: %d months of 645-1872 with a note (where references differ):' % len(marked))
    for k in marked:
        print('  %s %s' % (k, ' '.join(sorted(notes[k]))))


def check_gengo(path, eradays):
    ours = {}
    for line in open(eradays, encoding='cp932'):
        f = line.strip().split(',')
        if len(f) == 2:
            ours[f[0]] = f[1]  # the plain line: the one count, the reunion day for 明徳
    faults = compared = 0
    for line in list(open(path, encoding='utf-8'))[1:]:
        f = line.rstrip('\n').split('\t')
        m = re.match(r'（(\d+)年(\d+)月(\d+)日）', f[3])
        day = '%04d%02d%02d' % tuple(map(int, m.groups()))
        compared += 1
        if ours.get(f[0]) != day:
            faults += 1
            print('gengo: %s %s = %s there, %s here' % (f[0], f[2], day, ours.get(f[0])))
    print('gengo: %d eras compared, %d differ' % (compared, faults))
    return faults


def main():
    args = sys.argv[1:]
    months, _ = months_of(args[0])
    faults = 0
    opts = dict(zip(args[1::2], args[2::2]))
    for i in range(1, len(args), 2):
        if args[i] == '--bx':
            faults += check_bx(months, args[i + 1])
        elif args[i] == '--genten':
            check_genten(months, args[i + 1])
        elif args[i] == '--gengo':
            faults += check_gengo(args[i + 1], opts['--eradays'])
    sys.exit(1 if faults else 0)


if __name__ == '__main__':
    main()
