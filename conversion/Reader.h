// The reader of year texts the tables do not hold as written: blanks,
// dotted initials, Western years with place values (二千十年), and dates,
// year-months and fiscal years (平成22年4月1日, 2010/4/1, R7.4, 令和7年度),
// from 大化 (645) on. All texts are code page 932 bytes.
//
// It reads in three steps: lex (characters; blanks and dots dropped),
// parse (the grammar below, no tables), resolve (every table and calendar
// look-up). What is read:
//
//   text        = ( date [ weekday ] | year-month | fiscal-year | year ) ;
//   date        = year-part "年" month "月" day
//               | year-part sep number sep number     (one kind of sep)
//               | 8 * digit ;                         (YYYYMMDD, years 1000-2087)
//   year-month  = year-part "年" month "月" | year-part sep number ;
//   fiscal-year = year-part "年" "度" ;
//   year        = year-part [ "年" ] ;
//   month       = [ "閏" ] number ;
//   day         = number "日" | "朔日" | "朔" | "晦日" ;
//   weekday     = ( "(" | "（" ) ( "日" | "月" | "火" | "水" | "木" | "金" | "土" )
//                 [ "曜" [ "日" ] ] ( ")" | "）" ) ;
//   year-part   = [ "西暦" ] number                    (a Western year)
//               | name ( number | "元" ) ;             (looked up as written first)
//   number      = digit { digit }                      (one script: ASCII, full width, kanji)
//               | [ [ digit ] "千" ] [ [ digit ] "百" ] [ [ digit ] "十" | "廿" | "卅" ] [ digit ] ;
//   sep         = "/" | "／" | "." | "．" | hyphen ;
//   hyphen      = "-" | "－" | "‐" | "ー" | "ｰ" ;
//
// Blanks (space, tab, "　") may stand between any two characters except
// two of one number; a full stop after a Latin initial (H.22) or at the
// end is dropped. 朔 is the 1st, 晦日 the month's last day; 廿 is twenty
// and 卅 thirty.
//
// Every year it answers comes from the tables, looked up through the
// caller's own access to them, except the Western year of a day before
// 1873, which the month table (db/db4) gives: the tables confirm the era
// year and the lunisolar year it counts. The era days (db/db3) decide which
// era a day belongs to. An era date past its era's end, or before its first
// day in its first year, is counted from the era's first year.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "Calendar.h"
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
  // The month table, or null when it is missing or unreadable.
  virtual const TMonthTable* MonthTable() = 0;
  // Told when an era of the era days gave no era year the tables confirm:
  // whether the tables hold the era at all (a misspelt era days line when
  // they do not).
  virtual bool EraInTables(const TEraDays::TEra& era) = 0;
};

// What a text was read as.
enum TReadForm { rfYear, rfDate, rfYearMonth, rfFiscalYear };

struct TReading {
  TReadForm form = rfYear;
  TResultText year;  // the year of the other count, as the tables write it
  int month = 0;     // of a date or year-month
  bool leap = false; // a leap month (閏) of the lunisolar calendar
  int day = 0;       // of a date
  // For a date of the Western calendar written with a number of days and
  // no weekday, or a year-month: a text that differs from this one only in
  // its month and day numbers reads alike, the same year with that month
  // and day, when its days lie from sameFrom to sameTo (a date's day, every
  // day of a year-month's month). 0 when there are none.
  TDayNumber sameFrom = 0, sameTo = 0;
};

// The reading whole: the date, year-month or fiscal year in the other count
// (平成31年4月30日, 2019年4月, 令和7年度, 天保14年閏9月1日); the year for a
// plain year.
std::string WholeText(const TReading& reading);

// Code page 932 bytes of a part of the text, blanks and dots dropped.
struct TTextBytes {
  std::array<char, kMaxReadBytes> bytes;
  std::size_t length = 0;
  std::string_view view() const { return {bytes.data(), length}; }
};

// The day of a date as written.
enum TDayWord {
  dwNumber,  // a number of days
  dwFirst,   // 朔日, 朔: the 1st
  dwLast,    // 晦日: the month's last day
};

// What the parse reads, before any table.
struct TParsedText {
  TReadForm form = rfYear;
  TTextBytes whole;     // the text without blanks and dots
  TTextBytes yearPart;  // the year part (without 年)
  int western = 0;      // the year part as a Western year; 0 when it is none
  TTextBytes eraName;   // the year part as a name and a count, when it is one
  int eraCount = 0;     // 0 when it is none
  int month = 0;
  bool leap = false;
  int day = 0;          // of dwNumber
  TDayWord dayWord = dwNumber;
  int weekday = -1;     // 0 Sunday .. 6 Saturday; -1 when none is written
};

// Parses the text by the grammar: false when it is none of its forms.
bool ParseYearText(std::string_view text, TParsedText& parsed);

// Reads a text that was not found as written. lsFound with the reading;
// lsNotFound when it is no year, date, year-month or fiscal year this
// reader knows, not in the tables, not a day of the calendar (2019/2/29,
// 天保14年閏8月1日, 1582/10/10), a weekday not the day's, or when a date
// needs the era days or the month table and there are none; lsTableMissing
// when a table it needs is missing.
TLookupStatus ReadYearText(std::string_view text, TYearLookup& tables, TReading& reading);

}  // namespace horone
