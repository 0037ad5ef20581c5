"""Day numbers (Julian Day Numbers) for the calendar tools."""

SWITCH = 2299161  # 1582-10-15, the first Gregorian day


def gregorian_to_day(y, m, d):
    a = (14 - m) // 12
    y2 = y + 4800 - a
    m2 = m + 12 * a - 3
    return d + (153 * m2 + 2) // 5 + 365 * y2 + y2 // 4 - y2 // 100 + y2 // 400 - 32045


def julian_to_day(y, m, d):
    a = (14 - m) // 12
    y2 = y + 4800 - a
    m2 = m + 12 * a - 3
    return d + (153 * m2 + 2) // 5 + 365 * y2 + y2 // 4 - 32083


def western_to_day(y, m, d):
    """The day of a Western civil date (Julian before 1582-10-15)."""
    if (y, m, d) >= (1582, 10, 15):
        return gregorian_to_day(y, m, d)
    if (y, m, d) > (1582, 10, 4):
        raise ValueError('no such day: %d-%d-%d' % (y, m, d))
    return julian_to_day(y, m, d)


def day_to_western(n):
    if n >= SWITCH:
        a = n + 32044
        b = (4 * a + 3) // 146097
        c = a - 146097 * b // 4
    else:
        b = 0
        c = n + 32082
    d = (4 * c + 3) // 1461
    e = c - 1461 * d // 4
    m = (5 * e + 2) // 153
    day = e - (153 * m + 2) // 5 + 1
    month = m + 3 - 12 * (m // 10)
    year = 100 * b + d - 4800 + m // 10
    return year, month, day
