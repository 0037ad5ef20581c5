// The day each era began in the Gregorian count: the third table, db/db3,
// written by the table generator in the tables' own format, one
// "era,YYYYMMDD" pair a line, oldest first. The first line's day is the
// first day counted in the Gregorian calendar; its era is the era in force
// then.
#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "TableScan.h"

namespace horone {

// A day of the Gregorian calendar.
struct TDay {
  int year = 0, month = 0, day = 0;
  auto operator<=>(const TDay&) const = default;
};

int DaysInMonth(int year, int month);
bool IsDay(const TDay& day);

class TEraDays {
 public:
  struct TEra {
    std::string name;  // code page 932
    TDay first;
  };
  enum TLoad { ldRead, ldMissing, ldReadError, ldMalformed };

  // Reads the table at path (a regular file, as the other tables);
  // ldReadError with the errno, ldMalformed when a line is not an era and a
  // day after the day before it.
  TLoad Load(const std::string& path, int& error);
  // The same from bytes: false when malformed.
  bool Read(TByteSource& source, std::size_t sizeHint);

  // The era in force on the day; null before the first day.
  const TEra* EraOn(const TDay& day) const;
  const TDay& FirstDay() const { return eras_.front().first; }

 private:
  std::vector<TEra> eras_;
};

// Why the era days cannot be used, for a message.
std::string EraDaysProblem(TEraDays::TLoad load, int error);

}  // namespace horone
