// The Western civil calendar, the month table's reading and the era days'
// file checks, on small tables in memory or in a temp folder.
#include <gtest/gtest.h>

#include <string>

#include "Calendar.h"
#include "Cp932.h"
#include "EraDays.h"
#include "TableDir.h"

namespace horone {
namespace {

using testing::TTableDir;

TDayNumber Day(int y, int m, int d) {
  TDayNumber jdn = 0;
  EXPECT_TRUE(WesternToDay(y, m, d, jdn)) << y << "-" << m << "-" << d;
  return jdn;
}

// Julian Day Numbers both sides of the switch (the Gregorian ones as
// Python's date.toordinal() + 1721425 gives them).
TEST(WesternCalendar, DayNumbers) {
  const struct {
    int y, m, d;
    TDayNumber jdn;
    int weekday;
  } cases[] = {
      {2000, 1, 1, 2451545, 6},     // J2000 (Meeus, Astronomical Algorithms)
      {1582, 10, 4, 2299160, 4},    // the last Julian day, a Thursday
      {1582, 10, 15, 2299161, 5},   // the first Gregorian day, a Friday
      {1873, 1, 1, 2405160, 3},     // Japan's first Gregorian day, a Wednesday
      {1600, 10, 21, 2305742, 6},   // 関ヶ原, a Saturday
      {645, 7, 17, 1956842, 0},     // Julian; Gregorian 645-07-20
      {1, 1, 1, 1721424, -1},       // Julian 1-01-01
      {1500, 2, 29, 2268992, -1},   // a Julian leap day the Gregorian count lacks
      {1700, 2, 28, 2342031, 0},   // 1700 is no Gregorian leap year
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
    EXPECT_EQ(Day(c.y, c.m, c.d), c.jdn);
    if (c.weekday >= 0) {
      EXPECT_EQ(Weekday(c.jdn), c.weekday);
    }
    int y, m, d;
    DayToWestern(c.jdn, y, m, d);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(d, c.d);
  }
}

TEST(WesternCalendar, DaysThatNeverWere) {
  const struct {
    int y, m, d;
  } cases[] = {{1582, 10, 5}, {1582, 10, 10}, {1582, 10, 14}, {1700, 2, 29}, {1873, 2, 29},
               {2019, 13, 1}, {2019, 0, 1},   {2019, 4, 31},  {2019, 4, 0},  {0, 1, 1}};
  for (const auto& c : cases) {
    TDayNumber jdn = 0;
    EXPECT_FALSE(WesternToDay(c.y, c.m, c.d, jdn)) << c.y << "-" << c.m << "-" << c.d;
  }
  EXPECT_EQ(WesternMonthLength(1582, 10), 21);
  EXPECT_EQ(WesternMonthLength(1500, 2), 29);
  EXPECT_EQ(WesternMonthLength(1900, 2), 28);
  // Every day round trips across the switch, and the count runs on.
  for (TDayNumber jdn = Day(1582, 9, 1); jdn < Day(1583, 3, 1); ++jdn) {
    int y, m, d;
    DayToWestern(jdn, y, m, d);
    EXPECT_EQ(Day(y, m, d), jdn);
  }
  EXPECT_EQ(Day(1582, 10, 15) - Day(1582, 10, 4), 1);
}

// A tiny month table: year 1 from 100-01-05 (Julian), twelve months; year 2
// with a leap month after its 3rd; the end the day after 2's 12月2日.
const char kMonths[] =
    "1,01000105,101010101010\n"
    "2,01001224,1010101010101,3\n"
    "3,01011215\n";

TMonthTable Months(const std::string& bytes, bool expectGood = true) {
  TMonthTable table;
  TMemorySource source(bytes);
  EXPECT_EQ(table.Read(source, bytes.size()), expectGood) << bytes;
  return table;
}

TEST(MonthTable, DaysAndDatesBothWays) {
  const TMonthTable table = Months(kMonths);
  const TDayNumber first = Day(100, 1, 5);
  EXPECT_EQ(table.FirstDay(), first);
  EXPECT_EQ(table.EndDay(), Day(101, 12, 15));
  const struct {
    TLunarDate date;
    TDayNumber offset;  // from the table's first day; -1: no such day
  } cases[] = {
      {{1, 1, false, 1}, 0},     {{1, 1, false, 30}, 29},  {{1, 2, false, 29}, 58},
      {{1, 2, false, 30}, -1},   {{1, 12, false, 29}, 353}, {{2, 1, false, 1}, 354},
      {{2, 3, true, 1}, 354 + 30 + 29 + 30}, {{2, 4, false, 1}, 354 + 30 + 29 + 30 + 29},
      {{2, 4, true, 1}, -1},     {{1, 3, true, 1}, -1},    {{3, 1, false, 1}, -1},
      {{0, 12, false, 1}, -1},   {{1, 13, false, 1}, -1},  {{1, 1, false, 0}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.date.year) + (c.date.leap ? " leap " : " ") +
                 std::to_string(c.date.month) + "/" + std::to_string(c.date.day));
    TDayNumber jdn = 0;
    ASSERT_EQ(table.DayOf(c.date, jdn), c.offset >= 0);
    if (c.offset < 0) continue;
    EXPECT_EQ(jdn, first + c.offset);
    TLunarDate back;
    ASSERT_TRUE(table.DateOf(jdn, back));
    EXPECT_EQ(back, c.date);
  }
  // Every day of the table round trips; the days around it are none.
  for (TDayNumber jdn = table.FirstDay(); jdn < table.EndDay(); ++jdn) {
    TLunarDate date;
    TDayNumber back = 0;
    ASSERT_TRUE(table.DateOf(jdn, date));
    ASSERT_TRUE(table.DayOf(date, back));
    EXPECT_EQ(back, jdn);
  }
  TLunarDate date;
  EXPECT_FALSE(table.DateOf(table.FirstDay() - 1, date));
  EXPECT_FALSE(table.DateOf(table.EndDay(), date));
}

// The last year is cut short at the end: its days after it never were.
TEST(MonthTable, LastYearEndsAtTheEndLine) {
  const TMonthTable table = Months(kMonths);
  TLunarDate last;
  ASSERT_TRUE(table.DateOf(table.EndDay() - 1, last));
  EXPECT_EQ(last, (TLunarDate{2, 12, false, 2}));
  TDayNumber jdn;
  EXPECT_FALSE(table.DayOf({2, 12, false, 3}, jdn));
  EXPECT_FALSE(table.DayOf({2, 12, false, 30}, jdn));
  EXPECT_EQ(table.MonthLength(2, 12, false), 2);
  EXPECT_EQ(table.MonthLength(2, 11, false), 29);
  EXPECT_EQ(table.MonthLength(2, 3, true), 29);
  EXPECT_EQ(table.MonthLength(2, 3, false), 30);
  EXPECT_EQ(table.MonthLength(1, 3, true), 0);
  EXPECT_EQ(table.MonthLength(3, 1, false), 0);
}

TEST(MonthTable, RefusesMalformedTables) {
  const struct {
    const char* what;
    std::string bytes;
    int line;
  } cases[] = {
      {"empty", "", 1},
      {"no end line", "1,01000105,101010101010\n", 2},
      {"a gap between years", "1,01000105,101010101010\n2,01001227,101010101010\n3,01011218\n", 2},
      {"years out of order", "1,01000105,101010101010\n3,01001224,101010101010\n4,01011213\n", 2},
      {"13 months, no leap", "1,01000105,1010101010101\n2,01010120\n", 1},
      {"a leap with 12 months", "1,01000105,101010101010,3\n2,01001224\n", 1},
      {"leap month 13", "1,01000105,1010101010101,13\n2,01010120\n", 1},
      {"a length digit 2", "1,01000105,101010101012\n2,01001224\n", 1},
      {"no real day", "1,01000230,101010101010\n2,01010220\n", 1},
      {"a skipped day", "1,15821010,101010101010\n2,15831001\n", 1},
      {"end past the year", "1,01000105,101010101010\n2,01001225\n", 2},
      {"end on the year's first day", "1,01000105,101010101010\n2,01000105\n", 2},
      {"a line after the end", "1,01000105,101010101010\n2,01001220\n3,01011215,101010101010\n", 3},
      {"an empty field", "1,01000105,,101010101010\n2,01001224\n", 1},
      {"a blank", "1, 01000105,101010101010\n2,01001224\n", 1},
      {"a NUL in a line", std::string("1,01000105,101010101010\0x\n2,01001224\n", 37), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TMonthTable table = Months(c.bytes, false);
    EXPECT_EQ(table.MalformedLine(), c.line);
    EXPECT_TRUE(table.Empty());
  }
}

TEST(MonthTable, LoadsFromAFile) {
  TTableDir dir;
  TMonthTable table;
  int error = 0;
  EXPECT_EQ(table.Load(dir.root() + "/db/db4", error), TMonthTable::TLoad::Missing);
  dir.Write("db4", kMonths);
  EXPECT_EQ(table.Load(dir.root() + "/db/db4", error), TMonthTable::TLoad::Read);
  EXPECT_EQ(table.MonthLength(1, 1, false), 30);
  dir.Write("db4", "1,01000105,101010101010\r\n2,01001224\r\n");  // text mode drops CR
  EXPECT_EQ(table.Load(dir.root() + "/db/db4", error), TMonthTable::TLoad::Read);
  dir.Write("db4", "1,01000105,101010101010\n2,0100122\n");
  EXPECT_EQ(table.Load(dir.root() + "/db/db4", error), TMonthTable::TLoad::Malformed);
  EXPECT_EQ(MonthTableProblem(TMonthTable::TLoad::Malformed, error, table.MalformedLine()),
            "not a table of lunisolar months (line 2)");
}

// The era days: both courts, an era's end, the Gregorian start; every
// line code page 932 kanji and a real day, in order.
TEST(EraDays, CourtsEndsAndTheGregorianStart) {
  const std::string bytes = EncodeCp932(
      "甲,06450717\n甲,06550212,end\n乙,06860814\n丙,13320523,north\n丁,13340305\n"
      "戊,13900412,north\n戊,13921119\n己,18681023\n己,18730101,gregorian\n庚,19120730\n");
  TMemorySource source(bytes);
  TEraDays days;
  ASSERT_TRUE(days.Read(source, bytes.size())) << days.MalformedLine();
  EXPECT_EQ(days.FirstDay(), (TDay{1873, 1, 1}));
  EXPECT_EQ(days.GregorianStart(), Day(1873, 1, 1));
  const struct {
    TDay day;
    const char* era;  // nullptr: none
  } cases[] = {
      {{645, 7, 16}, nullptr}, {{645, 7, 17}, "甲"}, {{655, 2, 11}, "甲"}, {{655, 2, 12}, nullptr},
      {{686, 8, 14}, "乙"},   {{1332, 5, 23}, "乙"},  // a northern era is not the one count
      {{1334, 3, 5}, "丁"},   {{1390, 4, 12}, "丁"}, {{1392, 11, 18}, "丁"}, {{1392, 11, 19}, "戊"},
      {{1868, 10, 23}, "己"}, {{1912, 7, 29}, "己"}, {{1912, 7, 30}, "庚"},
  };
  for (const auto& c : cases) {
    const TEraDays::TEra* era = days.EraOn(c.day);
    SCOPED_TRACE(std::to_string(c.day.year) + "-" + std::to_string(c.day.month) + "-" +
                 std::to_string(c.day.day));
    if (c.era == nullptr) {
      EXPECT_EQ(era, nullptr);
    } else {
      ASSERT_NE(era, nullptr);
      EXPECT_EQ(DecodeCp932(era->name), c.era);
    }
  }
  ASSERT_EQ(days.Eras().size(), 8u);  // every era's first day, both courts
  EXPECT_TRUE(days.Eras()[2].north);
  EXPECT_FALSE(days.Eras()[3].north);
  EXPECT_EQ(days.EraOn(TDay{1582, 10, 10}), nullptr);  // no such day
}

TEST(EraDays, RefusesMalformedTablesWithTheLine) {
  const std::string good = EncodeCp932("明治,18681023\n明治,18730101,gregorian\n大正,19120730\n");
  const std::string bom = "\xEF\xBB\xBF" + good;
  const struct {
    const char* what;
    std::string bytes;
    int line;
  } cases[] = {
      {"UTF-8", "明治,18681023\n大正,19120730\n", 1},
      {"a byte-order mark", bom, 1},
      {"ASCII for an era", "Meiji,18681023\n", 1},
      {"kana for an era", EncodeCp932("めいじ,18681023\n"), 1},
      {"a day in the skipped days", EncodeCp932("明治,18681023\n天正,15821010\n"), 2},
      {"no real day", EncodeCp932("明治,18681023\n大正,19120230\n"), 2},
      {"seven digits", EncodeCp932("明治,1868102\n"), 1},
      {"days out of order", EncodeCp932("大正,19120730\n明治,18681023\n"), 2},
      {"the same day twice", EncodeCp932("明治,18681023\n大正,18681023\n"), 2},
      {"an unknown mark", EncodeCp932("明治,18681023,south\n"), 1},
      {"two Gregorian starts",
       EncodeCp932("明治,18681023\n明治,18730101,gregorian\n明治,18730102,gregorian\n"), 3},
      {"a Gregorian start of another era", EncodeCp932("明治,18681023\n大正,18730101,gregorian\n"), 2},
      {"an end of another era", EncodeCp932("白雉,06500322\n大化,06550212,end\n"), 2},
      {"a fourth field", EncodeCp932("明治,18681023,north,x\n"), 1},
      {"two eras on a line", EncodeCp932("平成,19890108,令和,20190501\n"), 1},
      {"an era alone", EncodeCp932("明治,18681023\n大正\n"), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TMemorySource source(c.bytes);
    TEraDays days;
    EXPECT_FALSE(days.Read(source, c.bytes.size()));
    EXPECT_EQ(days.MalformedLine(), c.line);
  }
  TTableDir dir;
  dir.Write("db3", bom);
  TEraDays days;
  int error = 0;
  ASSERT_EQ(days.Load(dir.root() + "/db/db3", error), TEraDays::ldMalformed);
  EXPECT_EQ(EraDaysProblem(TEraDays::ldMalformed, error, days.MalformedLine()),
            "not a table of era days (line 1)");
}

}  // namespace
}  // namespace horone
