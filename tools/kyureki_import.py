#!/usr/bin/env python3
"""Writes tools/kyureki.txt from the constants of wakaba's Kyuureki.pm.

Usage: kyureki_import.py <Kyuureki.pm> > tools/kyureki.txt

Kyuureki.pm (perl-kyuureki, public domain) holds, for every lunisolar
year from -666 on, three packed strings: FIRST_GREGORIAN_DAY (one byte a
year: the day of the proleptic Gregorian year on which 1月1日 falls),
MONTH_TYPES (two bytes a year, the low seven bits of each: bit 6 of the
first byte is the year's first month, 1 for a month of 30 days) and
LEAP_MONTH (one hex digit a year: the month the leap month follows, 0 when
none). Only these facts are taken; the output is written in the Western
civil calendar (Julian before 1582-10-15).
"""
import re
import sys

sys.path.insert(0, __file__.rsplit('/', 1)[0])
from kyureki_days import gregorian_to_day, day_to_western, western_to_day  # noqa: E402

FIRST, LAST = 645, 1872


def perl_string(text, name):
    m = re.search(r'use constant %s => "((?:[^"\\]|\\.)*)";' % name, text)
    if not m:
        sys.exit('no %s' % name)
    raw = m.group(1)
    out = bytearray()
    i = 0
    while i < len(raw):
        if raw[i] == '\\':
            if raw[i + 1] != 'x':
                sys.exit('unexpected escape in %s' % name)
            out.append(int(raw[i + 2:i + 4], 16))
            i += 4
        else:
            out += raw[i].encode('ascii')
            i += 1
    return bytes(out)


def main():
    text = open(sys.argv[1], encoding='utf-8').read()
    min_year = int(re.search(r'use constant MIN_YEAR => (-?\d+);', text).group(1))
    first_day = perl_string(text, 'FIRST_GREGORIAN_DAY')
    types = perl_string(text, 'MONTH_TYPES')
    leaps = perl_string(text, 'LEAP_MONTH')
    print(HEADER.strip())
    expected = None
    for year in range(FIRST, LAST + 1):
        i = year - min_year
        start = gregorian_to_day(year, 1, 1) + first_day[i] - 1
        bits = ''.join(format(b & 0x7f, '07b') for b in types[2 * i:2 * i + 2])
        leap = int(chr(leaps[i]), 16)
        months = 13 if leap else 12
        lengths = bits[:months]
        if expected is not None and start != expected:
            sys.exit('year %d does not begin the day after %d ends' % (year, year - 1))
        expected = start + sum(29 + int(c) for c in lengths)
        y, m, d = day_to_western(start)
        names = ''.join('大' if c == '1' else '小' for c in lengths)
        print('%d %04d-%02d-%02d %s%s' % (year, y, m, d, names, ' 閏%d' % leap if leap else ''))
    # The reform: 明治5年12月3日 became 1873-01-01 (太政官布告第337号).
    end = western_to_day(1873, 1, 1)
    if not expected - 30 < end < expected:
        sys.exit('1873-01-01 is not in the last month')
    print('end 1873-01-01')


HEADER = '''
# The months of the lunisolar calendar (旧暦) of Japan, 645-1872.
#
# Origin: wakaba's perl-kyuureki (https://github.com/wakaba/perl-kyuureki,
# lib/Kyuureki.pm, commit 1bfa7a0 of 2016-02-11), public domain ("License:
# Public Domain."), generated in January 2016 from manakai's data-locale
# kyuureki map (data/calendar/kyuureki-map.txt, CC0), which then followed
# 内田正男『日本暦日原典』 (4th edition, 1992). Decoded by
# tools/kyureki_import.py, which takes only the facts.
#
# Where references differ, this list follows 日本暦日原典: data-locale's
# kyuureki-genten.json marks 140 months of 645-821 whose first day that book
# gives as computed, as fixed by documents or as varying with the method
# (tools/kyureki_check.py --genten lists them); later versions of the
# data-locale map (from 2020) follow 国立天文台's 日本の暦日データベース
# instead. For 1392-1872 this list agrees month by month, first day, leap
# month and length, with h20y6m/BXjakyureki's support/kyureki.tsv (MIT, from
# that database): tools/kyureki_check.py --bx.
#
#   <year> <first day> <months> [閏<n>]
#
# <year>: the Western year in which the lunisolar year began. <first day>:
# the Western date of its 1月1日, Julian before 1582-10-15 and Gregorian from
# then. <months>: 大 (30 days) or 小 (29) for each month in order, the leap
# month right after the month it follows. 閏<n>: the year has a leap month
# after month n. Every year begins the day after the year before it ends.
# "end <date>": the first day counted in the Gregorian calendar; the last
# year ends the day before it (明治5年12月2日).
'''

if __name__ == '__main__':
    main()
