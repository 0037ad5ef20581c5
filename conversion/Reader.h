// The reader of year texts the tables do not hold as written: blanks,
// dotted initials, Western years with place values (二千十年), and dates,
// year-months and fiscal years (平成22年4月1日, 2010/4/1, R7.4, 令和7年度).
// Every year it answers comes from the tables, looked up through the
// caller's own access to them; the era days (db/db3) decide which era a
// day of a change year belongs to. All texts are code page 932 bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "EraDays.h"
#include "Result.h"

namespace horone {

// The longest text read: every text of up to this many bytes comes from at
// most 1023 bytes of UTF-8 (a code page 932 byte from at most three), so
// the window and horone-convert, which never reads past 1024 bytes of a
// line, read the same texts.
constexpr std::size_t kMaxReadBytes = 341;

// The tables as one caller reads them.
class TYearLookup {
 public:
  virtual ~TYearLookup() = default;
  // As LookupYear, in the table SelectTable picks.
  virtual TLookupStatus Lookup(std::string_view yearText, TResultText& result) = 0;
  // The era days, or null when they are missing or unreadable.
  virtual const TEraDays* EraDays() = 0;
};

// What a text was read as.
enum TReadForm { rfYear, rfDate, rfYearMonth, rfFiscalYear };

struct TReading {
  TReadForm form = rfYear;
  TResultText year;  // the year of the other count, as the tables write it
  int month = 0;     // of a date or year-month
  int day = 0;       // of a date
};

// The reading whole: the date, year-month or fiscal year in the other count
// (平成31年4月30日, 2019年4月, 令和7年度); the year for a plain year.
std::string WholeText(const TReading& reading);

// Reads a text that was not found as written. lsFound with the reading;
// lsNotFound when it is no year, date, year-month or fiscal year this
// reader knows, not in the tables, before the first day of the era days or
// not a day of the calendar (2019/2/29), or when a date needs the era days
// and there are none; lsTableMissing when a table it needs is missing.
TLookupStatus ReadYearText(std::string_view text, TYearLookup& tables, TReading& reading);

}  // namespace horone
