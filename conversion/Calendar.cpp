/*
 * Maps dates of two calendars to and from one running day count, so that a Western date and a
 * lunisolar one can be converted through the number alone. The Western side is integer arithmetic;
 * the lunisolar side looks days up in the years that Read has checked and stored. Load opens the
 * file and hands its bytes to Read, which must succeed before the lookups find anything. A failed
 * read leaves the table empty, and they then report no such day.
 */
#include "Calendar.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Characters.h"
#include "TableFile.h"

namespace horone {

namespace {

constexpr TDayNumber kFirstGregorianDay = 2299161;  // 1582-10-15

// Counts years from March, so that the leap day comes last: January and February become months 10
// and 11 of the year before. (153 * m2 + 2) / 5 is then the number of days before the month, 214
// for October (m2 = 7). 1582-10-15 gives 15 + 214 + 2329430 + 1595 - 63 + 15 - 32045 = 2299161.
TDayNumber GregorianToDay(long y, int m, int d) {
  const int a = (14 - m) / 12;
  const long y2 = y + 4800 - a;
  const int m2 = m + 12 * a - 3;
  return d + (153 * m2 + 2) / 5 + 365 * y2 + y2 / 4 - y2 / 100 + y2 / 400 - 32045;
}

// Has no century terms, and its offset makes the two calendars meet: 1582-10-04 gives 2299160, the
// day before kFirstGregorianDay.
TDayNumber JulianToDay(long y, int m, int d) {
  const int a = (14 - m) / 12;
  const long y2 = y + 4800 - a;
  const int m2 = m + 12 * a - 3;
  return d + (153 * m2 + 2) / 5 + 365 * y2 + y2 / 4 - 32083;
}

bool IsDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), IsAsciiDigit);
}

}  // namespace

int WesternMonthLength(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool gregorian = year > 1582;
  const bool leap = gregorian ? (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 : year % 4 == 0;
  // The month's last day is still numbered 31, so WesternToDay checks its days against 31 and not
  // against this count.
  if (year == 1582 && month == 10) return 21;
  return kDays[month - 1] + (month == 2 && leap);
}

// The size test is needed because ReadAsciiNumber also takes fewer digits than its maximum. A
// false result may still have changed year, month and day.
bool ReadDayDigits(std::string_view digits, int& year, int& month, int& day, TDayNumber& jdn) {
  return digits.size() == 8 && ReadAsciiNumber(digits.substr(0, 4), 4, year) &&
         ReadAsciiNumber(digits.substr(4, 2), 2, month) &&
         ReadAsciiNumber(digits.substr(6, 2), 2, day) && WesternToDay(year, month, day, jdn);
}

bool WesternToDay(int year, int month, int day, TDayNumber& jdn) {
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  const int length = year == 1582 && month == 10 ? 31 : WesternMonthLength(year, month);
  if (day > length) return false;
  if (year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day >= 15)))) {
    jdn = GregorianToDay(year, month, day);
    return true;
  }
  if (year == 1582 && month == 10 && day > 4) return false;
  jdn = JulianToDay(year, month, day);
  return true;
}

// Undoes the two formulas above in the same March-based years: b is the century, d the year within
// it, e the day of that year from 0. Before the reform b stays 0 and d counts all the years. m /
// 10 is 1 for January and February, which moves them into the next year. 2299161 gives b = 63, d =
// 82, e = 228, m = 7: 1582-10-15.
void DayToWestern(TDayNumber jdn, int& year, int& month, int& day) {
  long b = 0, c;
  if (jdn >= kFirstGregorianDay) {
    const long a = jdn + 32044;
    b = (4 * a + 3) / 146097;
    c = a - 146097 * b / 4;
  } else {
    c = jdn + 32082;
  }
  const long d = (4 * c + 3) / 1461;
  const long e = c - 1461 * d / 4;
  const long m = (5 * e + 2) / 153;
  day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
  month = static_cast<int>(m + 3 - 12 * (m / 10));
  year = static_cast<int>(100 * b + d - 4800 + m / 10);
}

// Adding 7 before the second remainder keeps negative day numbers within 0 to 6. Day 0 gives 1, a
// Monday.
int Weekday(TDayNumber jdn) {
  return static_cast<int>(((jdn + 1) % 7 + 7) % 7);
}

bool TMonthTable::Read(TByteSource& source, std::size_t sizeHint) {
  years_.clear();
  end_ = 0;
  malformedLine_ = 0;
  TTableText text(source, sizeHint);
  years_.reserve(sizeHint / 26 + 1);  // a line is about 28 bytes
  std::string_view piece;
  int line = 1;
  bool good = true, lineEnded = true;
  while (good && text.NextPiece(piece)) {
    // A piece that does not end its line (a NUL in it, or over-long) is no
    // line of this table; nor is anything after the end line.
    if (!lineEnded || end_ != 0) {
      good = false;
      break;
    }
    lineEnded = !piece.empty() && piece.back() == '\n';
    if (lineEnded) piece.remove_suffix(1);
    std::string_view fields[5];
    int count = 0;
    for (std::size_t at = 0; good;) {
      const std::size_t comma = piece.find(',', at);
      const std::string_view field =
          piece.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
      // An empty field fails as well, so a trailing comma makes the line malformed.
      if (count == 4 || !IsDigits(field)) good = false;
      else fields[count++] = field;
      if (comma == std::string_view::npos) break;
      at = comma + 1;
    }
    TDayNumber first = 0;
    int year = 0, firstYear, firstMonth, firstDay;
    good = good && count >= 2 && ReadAsciiNumber(fields[0], 4, year) &&
           ReadDayDigits(fields[1], firstYear, firstMonth, firstDay, first);
    const TYear* before = years_.empty() ? nullptr : &years_.back();
    // Unbroken years let YearOf index by subtraction; rising first days let DateOf use a binary
    // search.
    good = good && (!before || (year == before->year + 1 && first > before->first));
    if (good && count == 2) {
      // The end: the year before ends the day before it.
      good = before && first <= before->first + before->days;
      if (good) {
        // From here days can be less than the sum of the month lengths, so MonthLength and DayOf
        // check against it too.
        years_.back().days = static_cast<int>(first - before->first);
        end_ = first;
      }
    } else if (good) {
      const std::string_view lengths = fields[2];
      int leap = 0;
      good = (lengths.size() == 12 && count == 3) ||
             (lengths.size() == 13 && count == 4 && ReadAsciiNumber(fields[3], 2, leap) &&
              leap >= 1 && leap <= 12);
      good = good && std::all_of(lengths.begin(), lengths.end(), [](char c) { return c == '0' || c == '1'; });
      good = good && (!before || first == before->first + before->days);
      if (good) {
        TYear y{year, first, static_cast<int>(lengths.size()), leap, 0, 0};
        for (std::size_t i = 0; i < lengths.size(); ++i) {
          if (lengths[i] == '1') y.lengths |= 1u << i;
          y.days += 29 + (lengths[i] == '1');
        }
        years_.push_back(y);
      }
    }
    if (!good) break;
    if (lineEnded) ++line;
  }
  if (good && source.Error() == 0 && end_ == 0) {
    good = false;  // no end line: where the table ends is not known
  }
  if (!good || source.Error() != 0) {
    // A failed source is not blamed on a line: malformedLine_ stays 0.
    if (source.Error() == 0) malformedLine_ = line;
    years_.clear();
    end_ = 0;
    return false;
  }
  return true;
}

TMonthTable::TLoad TMonthTable::Load(const std::string& path, int& error) {
  error = 0;
  years_.clear();
  end_ = 0;
  malformedLine_ = 0;
  errno = 0;  // stays 0 for a path that is no regular file
  const TTableFile file(path);
  if (!file.IsOpen()) {
    error = errno;
    return TLoad::Missing;
  }
  TFileSource source(file);
  const bool good = Read(source, file.Size());
  // Read returns false for a source error and for a bad line alike, so the error is tested first.
  error = source.Error();
  if (error != 0) return TLoad::ReadError;
  return good ? TLoad::Read : TLoad::Malformed;
}

const TMonthTable::TYear* TMonthTable::YearOf(int year) const {
  if (years_.empty() || year < years_.front().year || year > years_.back().year) return nullptr;
  return &years_[static_cast<std::size_t>(year - years_.front().year)];
}

// With leap = 4, months 1 to 4 have indexes 0 to 3, the leap month 4 and month 5 index 5: later
// months shift by one.
int TMonthTable::MonthIndex(const TYear& y, int month, bool leap) {
  if (month < 1 || month > 12) return -1;
  if (leap) return y.leap == month ? month : -1;
  return y.leap != 0 && month > y.leap ? month : month - 1;
}

int TMonthTable::MonthLength(int year, int month, bool leap) const {
  const TYear* y = YearOf(year);
  if (!y) return 0;
  const int index = MonthIndex(*y, month, leap);
  if (index < 0) return 0;
  int before = 0;
  for (int i = 0; i < index; ++i) before += 29 + ((y->lengths >> i) & 1);
  const int length = 29 + ((y->lengths >> index) & 1);
  // In a year cut short, the month holding the cut keeps only the days left, and a month wholly
  // past it gets 0.
  return std::max(0, std::min(length, y->days - before));
}

bool TMonthTable::DayOf(const TLunarDate& date, TDayNumber& jdn) const {
  const TYear* y = YearOf(date.year);
  if (!y) return false;
  const int index = MonthIndex(*y, date.month, date.leap);
  if (index < 0) return false;
  int before = 0;
  for (int i = 0; i < index; ++i) before += 29 + ((y->lengths >> i) & 1);
  const int length = 29 + ((y->lengths >> index) & 1);
  if (date.day < 1 || date.day > length || before + date.day > y->days) return false;
  jdn = y->first + before + date.day - 1;
  return true;
}

bool TMonthTable::DateOf(TDayNumber jdn, TLunarDate& date) const {
  if (years_.empty() || jdn < years_.front().first || jdn >= end_) return false;
  const auto after = std::upper_bound(years_.begin(), years_.end(), jdn,
                                      [](TDayNumber d, const TYear& y) { return d < y.first; });
  // The range test above ensures that a year starts on or before jdn, so after is never begin().
  const TYear& y = *(after - 1);
  int offset = static_cast<int>(jdn - y.first);
  int index = 0;
  for (; index < y.months; ++index) {
    const int length = 29 + ((y.lengths >> index) & 1);
    if (offset < length) break;
    offset -= length;
  }
  date.year = y.year;
  // The reverse of MonthIndex: with leap = 4, index 3 is month 4, index 4 its leap month and index
  // 5 month 5.
  date.leap = y.leap != 0 && index == y.leap;
  date.month = y.leap != 0 && index >= y.leap ? index : index + 1;
  date.day = offset + 1;
  return true;
}

std::string MonthTableProblem(TMonthTable::TLoad load, int error, int line) {
  switch (load) {
    case TMonthTable::TLoad::Read:
      return {};
    case TMonthTable::TLoad::Missing:
      return error != 0 ? std::strerror(error) : "not a regular file";
    case TMonthTable::TLoad::ReadError:
      return error == kChangedWhileRead ? "it changed while it was read" : std::strerror(error);
    case TMonthTable::TLoad::Malformed:
      return "not a table of lunisolar months (line " + std::to_string(line) + ")";
  }
  return {};
}

}  // namespace horone
