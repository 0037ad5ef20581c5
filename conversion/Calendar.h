// Days as numbers, the Western civil calendar and the lunisolar calendar
// (旧暦) of the month table, db/db4.
//
// The Western civil calendar is the Julian calendar before 1582-10-15 and
// the Gregorian from then on: 1582-10-05 to 1582-10-14 never existed.
//
// db/db4, written by the table generator in the tables' own format, holds
// one line a lunisolar year, oldest first, from 大化1 (645) to 明治5 (1872):
//
//   <year>,<first>,<lengths>[,<leap>]
//
// <year> is the Western year in which the lunisolar year began (the value
// db2 gives its era years), <first> the Western day (YYYYMMDD, Julian before
// 1582-10-15) of its 1月1日, <lengths> one digit a month in order, 0 for a
// month of 29 days and 1 for one of 30 (13 digits in a year with a leap
// month), <leap> the number of the month that the leap month follows. Every
// year begins the day after the year before it ends. The last line, a year
// with no months ("1873,18730101"), gives the first day counted in the
// Gregorian calendar: the year before ends the day before it (1872 on
// 12月2日).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "TableScan.h"

namespace horone {

using TDayNumber = long;  // Julian Day Number: 0 is -4712-01-01 Julian

// The Western civil calendar. False when there is no such day (a month or
// day out of range, 1582-10-05 to 1582-10-14); years before 1 are not days.
bool WesternToDay(int year, int month, int day, TDayNumber& jdn);
void DayToWestern(TDayNumber jdn, int& year, int& month, int& day);
// A day as the generated tables write it, YYYYMMDD in eight ASCII digits:
// false when it is not, or names no day.
bool ReadDayDigits(std::string_view digits, int& year, int& month, int& day, TDayNumber& jdn);
// The days of a month of the Western civil calendar (0 when no month;
// 1582-10 counts 21).
int WesternMonthLength(int year, int month);
int Weekday(TDayNumber jdn);  // 0 Sunday .. 6 Saturday

// A day of the lunisolar calendar. year: the Western year in which its
// lunisolar year began (as db2's values count it).
struct TLunarDate {
  int year = 0;
  int month = 0;
  bool leap = false;
  int day = 0;
  bool operator==(const TLunarDate&) const = default;
};

class TMonthTable {
 public:
  enum class TLoad { Read, Missing, ReadError, Malformed };

  // Reads the table at path (a regular file, as the other tables); ReadError
  // with the errno, Malformed when a line is wrong (MalformedLine()).
  TLoad Load(const std::string& path, int& error);
  // The same from bytes: false when malformed.
  bool Read(TByteSource& source, std::size_t sizeHint);
  // The line (from 1) that made the last read malformed; 0 when none did.
  int MalformedLine() const { return malformedLine_; }
  bool Empty() const { return years_.empty(); }

  // False when there is no such day: a leap month the year lacks, a day past
  // the month's length, a year outside the table, 明治5年12月3日 on.
  bool DayOf(const TLunarDate& date, TDayNumber& jdn) const;
  // False outside the table (before 大化1年1月1日, after 明治5年12月2日).
  bool DateOf(TDayNumber jdn, TLunarDate& date) const;
  // The days of the month (29 or 30; 2 for 明治5年12月); 0 when no such month.
  int MonthLength(int year, int month, bool leap) const;
  // The table's first day and the day after its last (the first day counted
  // in the Gregorian calendar); 0 when empty.
  TDayNumber FirstDay() const { return years_.empty() ? 0 : years_.front().first; }
  TDayNumber EndDay() const { return end_; }

 private:
  struct TYear {
    int year;
    TDayNumber first;   // day of 1月1日
    int months;         // 12 or 13
    int leap;           // month the leap month follows, 0 when none
    unsigned lengths;   // bit i set: the i-th month of the year (from 0) has 30 days
    int days;           // days in the year, the last cut short at the end
  };
  const TYear* YearOf(int year) const;
  // The index (from 0) of the month in its year; -1 when none.
  static int MonthIndex(const TYear& y, int month, bool leap);

  std::vector<TYear> years_;
  TDayNumber end_ = 0;
  int malformedLine_ = 0;
};

// Why the month table cannot be used, for a message.
std::string MonthTableProblem(TMonthTable::TLoad load, int error, int line);

}  // namespace horone
