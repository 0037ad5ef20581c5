// The day each era began: the third table, db/db3, written by the table
// generator in the tables' own format, oldest first, one line a day:
//
//   <era>,<YYYYMMDD>[,north|,end|,gregorian]
//
// The day is a Western one (Julian before 1582-10-15, Gregorian from then).
// A plain line is the first day of an era of the one count, or of the
// southern court's count 1331-1392; "north" marks the first day of an era of
// the northern court then; the reunion day (1392-11-19) is a plain line of
// 明徳, from which it is the one era. "end" marks the day from which the era
// named was no longer in force and no other followed (白雉, 朱鳥).
// "gregorian" marks the first day counted in the Gregorian calendar
// (1873-01-01), with the era in force then; a table without it (the five
// lines of the eras from 明治 on) counts from its first line's day.
// Every line but an empty one is code page 932 kanji and a real day; the days of the plain
// lines, and of the north lines, increase, and no day is before the one of
// the line above.
#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Calendar.h"
#include "TableScan.h"

namespace horone {

// A day of the Western civil calendar.
struct TDay {
  int year = 0, month = 0, day = 0;
  auto operator<=>(const TDay&) const = default;
};

// The days of the month in the Western civil calendar (0 when no month).
int DaysInMonth(int year, int month);
// Whether the day is one of the Western civil calendar.
bool IsDay(const TDay& day);
TDayNumber DayNumber(const TDay& day);  // the day must be one (IsDay)
TDay DayOf(TDayNumber jdn);

class TEraDays {
 public:
  struct TEra {
    std::string name;  // code page 932
    TDay first;
    TDayNumber firstDay = 0;
    bool north = false;  // an era of the northern court, 1331-1392
    // The day its years count from, and that day's line (from 1): its first
    // day, or a northern court's line of the same name before it (明徳 from
    // 1390, though the one era only from the reunion day).
    TDayNumber countFrom = 0;
    int line = 0;
  };
  // The era days' marks after the day.
  static constexpr std::string_view kNorth = "north", kEnd = "end", kGregorian = "gregorian";
  enum TLoad { ldRead, ldMissing, ldReadError, ldMalformed };

  // Reads the table at path (a regular file, as the other tables);
  // ldReadError with the errno, ldMalformed when a line is not an era and a
  // day after the day before it (MalformedLine()).
  TLoad Load(const std::string& path, int& error);
  // The same from bytes: false when malformed.
  bool Read(TByteSource& source, std::size_t sizeHint);
  // The line (from 1) that made the last read malformed; 0 when none did.
  int MalformedLine() const { return malformedLine_; }

  // The era in force on the day (the southern court's 1331 to the reunion
  // day); null before the first era's first day.
  const TEra* EraOn(TDayNumber day) const;
  const TEra* EraOn(const TDay& day) const;
  // The days around `day` on which EraOn gives what it gives on `day`:
  // from `from` up to the day before `until`.
  void EraSpan(TDayNumber day, TDayNumber& from, TDayNumber& until) const;
  // Every era's first day, both courts, oldest first.
  const std::vector<TEra>& Eras() const { return eras_; }
  // The first day counted in the Gregorian calendar.
  const TDay& FirstDay() const { return gregorian_; }
  TDayNumber GregorianStart() const { return gregorianDay_; }

 private:
  // The first line of the one count after the day.
  std::vector<TEra>::const_iterator After(TDayNumber day) const;

  std::vector<TEra> eras_;    // every era's first day, both courts
  std::vector<TEra> one_;     // the one count (southern court 1331-1392); an
                              // empty name from an end line on
  TDay gregorian_;
  TDayNumber gregorianDay_ = 0;
  int malformedLine_ = 0;
};

// Why the era days cannot be used, for a message; line: MalformedLine().
std::string EraDaysProblem(TEraDays::TLoad load, int error, int line = 0);

}  // namespace horone
