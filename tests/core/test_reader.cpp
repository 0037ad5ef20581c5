// The reader of dates and of the last written forms of a year: over the
// shipped tables as the window converts a row, and over small tables.

#include "Convert.h"
#include "Cp932.h"
#include "EraDays.h"
#include "Reader.h"
#include "TableScan.h"
#include "Tables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "TableDir.h"

namespace horone {
namespace {

using testing::TTableDir;

const std::string kSourceDir = HORONE_SOURCE_DIR;

struct ReadCase {
  const char* input;  // UTF-8
  const char* year;   // what the row shows; nullptr: エラー
  const char* whole;  // the reading whole, when the reader reads it; nullptr: not checked
};

// Each input as the window's row shows it, and as the reader reads it whole.
template <std::size_t N>
void ExpectReadings(const ReadCase (&cases)[N], const std::string& root) {
  for (const ReadCase& c : cases) {
    const std::string input = EncodeCp932(c.input);
    const TRowOutcome row = RowFor(input, root);
    ASSERT_NE(row.status, lsTableMissing) << c.input;
    EXPECT_TRUE(row.shown) << c.input;
    EXPECT_EQ(DecodeCp932(row.text.view()), c.year ? c.year : "エラー") << c.input;
    if (c.whole == nullptr) continue;
    TReading reading;
    ASSERT_EQ(TTables(root).RowFor(input, &reading).status, lsFound) << c.input;
    EXPECT_EQ(DecodeCp932(WholeText(reading)), c.whole) << c.input;
  }
}

// The parse alone: what the text says, before any table.
TEST(ReaderParse, FormsAndParts) {
  constexpr int kNo = -1;  // the parse refuses the text
  struct ParseCase {
    const char* input;  // UTF-8
    int form;           // TReadForm, or kNo
    const char* yearPart = "";
    int western = 0;
    const char* eraName = "";
    int eraCount = 0;
    int month = 0;
    bool leap = false;
    int day = 0;
    TDayWord dayWord = dwNumber;
    int weekday = -1;
  };
  const ParseCase cases[] = {
      // Years.
      {"2010", rfYear, "2010", 2010, "", 0, 0, false, 0, dwNumber, -1},
      {"平成 22 年", rfYear, "平成22", 0, "平成", 22, 0, false, 0, dwNumber, -1},
      {"H.22", rfYear, "H22", 0, "H", 22, 0, false, 0, dwNumber, -1},
      {"西暦二千十年", rfYear, "西暦二千十", 2010, "", 0, 0, false, 0, dwNumber, -1},
      {"寛永廿年", rfYear, "寛永廿", 0, "寛永", 20, 0, false, 0, dwNumber, -1},
      {"令和元年", rfYear, "令和元", 0, "令和", 1, 0, false, 0, dwNumber, -1},
      {"天保卅一", rfYear, "天保卅一", 0, "天保", 31, 0, false, 0, dwNumber, -1},
      // Blanks between two characters of one number, in any script.
      {"7 10", kNo}, {"19 5 1", kNo}, {"平成 1 2", kNo}, {"S 6 4", kNo},
      {"２　０１０", kNo}, {"二千 十年", kNo}, {"2010年4月1 0日", kNo}, {"2 0 1 0", kNo},
      // Dates.
      {"平成22年4月1日", rfDate, "平成22", 0, "平成", 22, 4, false, 1, dwNumber, -1},
      {"2010 / 4 / 1", rfDate, "2010", 2010, "", 0, 4, false, 1, dwNumber, -1},
      {"2019ー4ー1", rfDate, "2019", 2019, "", 0, 4, false, 1, dwNumber, -1},
      {"2019‐4‐1", rfDate, "2019", 2019, "", 0, 4, false, 1, dwNumber, -1},
      {"2019ｰ4-1", rfDate, "2019", 2019, "", 0, 4, false, 1, dwNumber, -1},
      {"2019/4-1", kNo},
      {"20190501", rfDate, "2019", 2019, "", 0, 5, false, 1, dwNumber, -1},
      {"２０１９０５０１", rfDate, "２０１９", 2019, "", 0, 5, false, 1, dwNumber, -1},
      // Other runs of digits are years, which the tables do not hold.
      {"09990501", rfYear, "09990501", 0, "", 0, 0, false, 0, dwNumber, -1},
      {"20880101", rfYear, "20880101", 0, "", 0, 0, false, 0, dwNumber, -1},
      {"天保14年閏9月朔日", rfDate, "天保14", 0, "天保", 14, 9, true, 0, dwFirst, -1},
      {"天保14年閏9月朔", rfDate, "天保14", 0, "天保", 14, 9, true, 0, dwFirst, -1},
      {"明治5年12月晦日", rfDate, "明治5", 0, "明治", 5, 12, false, 0, dwLast, -1},
      {"元禄十五年十二月十四日", rfDate, "元禄十五", 0, "元禄", 15, 12, false, 14, dwNumber, -1},
      {"寛永廿年三月廿八日", rfDate, "寛永廿", 0, "寛永", 20, 3, false, 28, dwNumber, -1},
      {"天保2年5月卅日", rfDate, "天保2", 0, "天保", 2, 5, false, 30, dwNumber, -1},
      {"天保2年5月晦", kNo}, {"天保2年閏5月", rfYearMonth, "天保2", 0, "天保", 2, 5, true, 0, dwNumber, -1},
      // Weekdays after a full date only.
      {"2019年5月1日(水)", rfDate, "2019", 2019, "", 0, 5, false, 1, dwNumber, 3},
      {"令和7年4月1日（火）", rfDate, "令和7", 0, "令和", 7, 4, false, 1, dwNumber, 2},
      {"2019/5/1 (水曜日)", rfDate, "2019", 2019, "", 0, 5, false, 1, dwNumber, 3},
      {"20190501(水曜)", rfDate, "2019", 2019, "", 0, 5, false, 1, dwNumber, 3},
      {"2019年(水)", kNo}, {"2019年5月(水)", kNo}, {"令和7年度(火)", kNo},
      {"2019年5月1日(水", kNo}, {"2019年5月1日(休)", kNo}, {"2019年5月1日()", kNo},
      {"2019年5月1日(水曜月)", kNo},
      // Year-months and fiscal years.
      {"R7.4", rfYearMonth, "R7", 0, "R", 7, 4, false, 0, dwNumber, -1},
      {"令和7年度", rfFiscalYear, "令和7", 0, "令和", 7, 0, false, 0, dwNumber, -1},
      // Shapes that are none.
      {"2010/4/1/1", kNo}, {"2010//4", kNo}, {"2010年4月1", kNo}, {"2010年4日", kNo},
      {"年4月1日", kNo}, {"", kNo}, {"  ", kNo},
  };
  for (const ParseCase& c : cases) {
    TParsedText parsed;
    const bool read = ParseYearText(EncodeCp932(c.input), parsed);
    ASSERT_EQ(read, c.form != kNo) << c.input;
    if (!read) continue;
    EXPECT_EQ(parsed.form, c.form) << c.input;
    EXPECT_EQ(DecodeCp932(parsed.yearPart.view()), c.yearPart) << c.input;
    EXPECT_EQ(parsed.western, c.western) << c.input;
    EXPECT_EQ(DecodeCp932(parsed.eraName.view()), c.eraName) << c.input;
    EXPECT_EQ(parsed.eraCount, c.eraCount) << c.input;
    EXPECT_EQ(parsed.month, c.month) << c.input;
    EXPECT_EQ(parsed.leap, c.leap) << c.input;
    EXPECT_EQ(parsed.day, c.day) << c.input;
    EXPECT_EQ(parsed.dayWord, c.dayWord) << c.input;
    EXPECT_EQ(parsed.weekday, c.weekday) << c.input;
  }
}

TEST(Reader, DatesAtEveryEraChangeAndAtTheEnds) {
  const ReadCase cases[] = {
      // Western -> era: the era in force on the day.
      {"1912/7/29", "明治45", "明治45年7月29日"}, {"1912/7/30", "大正1", "大正1年7月30日"},
      {"1926/12/24", "大正15", "大正15年12月24日"}, {"1926/12/25", "昭和1", "昭和1年12月25日"},
      {"1989年1月7日", "昭和64", "昭和64年1月7日"}, {"1989/1/8", "平成1", "平成1年1月8日"},
      {"2019-04-30", "平成31", "平成31年4月30日"}, {"2019-05-01", "令和1", "令和1年5月1日"},
      // Era -> Western: counted from the era's first year.
      {"平成31年5月1日", "2019", "2019年5月1日"}, {"昭和64年1月8日", "1989", "1989年1月8日"},
      {"R1.5.1", "2019", "2019年5月1日"}, {"大正元年7月30日", "1912", "1912年7月30日"},
      // Leap days.
      {"2020/2/29", "令和2", "令和2年2月29日"}, {"2000/2/29", "平成12", nullptr},
      {"令和2年2月29日", "2020", nullptr}, {"2019/2/29", nullptr, nullptr},
      {"1900/2/29", nullptr, nullptr}, {"平成31年2月29日", nullptr, nullptr},
      // The first and last days of the Gregorian count; before it, the
      // lunisolar calendar.
      {"1873/1/1", "明治6", "明治6年1月1日"}, {"明治6年1月1日", "1873", "1873年1月1日"},
      {"1872/12/31", "明治5", "明治5年12月2日"}, {"明治5年12月31日", nullptr, nullptr},
      {"慶応3年1月1日", "1867", "1867年2月5日"}, {"1600/1/1", "慶長4", "慶長4年11月15日"},
      {"2087/12/31", "令和69", "令和69年12月31日"}, {"令和69年12月31日", "2087", nullptr},
      {"2088/1/1", nullptr, nullptr}, {"令和70年1月1日", nullptr, nullptr},
      // Impossible dates and shapes.
      {"平成22年13月1日", nullptr, nullptr}, {"2010年4月31日", nullptr, nullptr},
      {"令和7年0月1日", nullptr, nullptr}, {"2010/4/0", nullptr, nullptr},
      {"2010/4/1/1", nullptr, nullptr}, {"2010/4.1", nullptr, nullptr},
      {"2010//4", nullptr, nullptr}, {"2010年4月1", nullptr, nullptr},
      {"2010年4日", nullptr, nullptr}, {"2010/123/1", nullptr, nullptr},
  };
  ExpectReadings(cases, kSourceDir);
}

TEST(Reader, DateYearMonthAndFiscalYearForms) {
  const ReadCase cases[] = {
      {"平成22年4月1日", "2010", "2010年4月1日"}, {"2010年4月1日", "平成22", "平成22年4月1日"},
      {"令和元年5月1日", "2019", "2019年5月1日"}, {"平成二十二年四月一日", "2010", nullptr},
      {"２０１０年４月１日", "平成22", nullptr}, {"西暦2010年4月1日", "平成22", nullptr},
      {"2010/4/1", "平成22", nullptr}, {"2010/04/01", "平成22", nullptr},
      {"2010-04-01", "平成22", nullptr}, {"2010.4.1", "平成22", nullptr},
      {"H22.4.1", "2010", "2010年4月1日"}, {"R7/4/1", "2025", nullptr}, {"令和7.4.1", "2025", nullptr},
      {"２０１０／４／１", "平成22", nullptr}, {"二千十年十二月三十一日", "平成22", nullptr},
      // A year-month: the era at the month's end.
      {"2019年4月", "平成31", "平成31年4月"}, {"2019年5月", "令和1", "令和1年5月"},
      {"1989年1月", "平成1", "平成1年1月"}, {"平成22年4月", "2010", "2010年4月"},
      {"R7.4", "2025", "2025年4月"}, {"2010/11", "平成22", "平成22年11月"},
      {"1873年1月", "明治6", nullptr}, {"1872/12", nullptr, nullptr}, {"2010/13", nullptr, nullptr},
      // A fiscal year: the era at the end of its first Western year.
      {"令和7年度", "2025", "2025年度"}, {"R7年度", "2025", "2025年度"},
      {"令和元年度", "2019", "2019年度"}, {"2025年度", "令和7", "令和7年度"},
      {"2019年度", "令和1", "令和1年度"}, {"1873年度", "明治6", nullptr},
      {"1872年度", nullptr, nullptr},
  };
  ExpectReadings(cases, kSourceDir);
}

TEST(Reader, BlanksDotsPlaceValuesAndOldSpellings) {
  const ReadCase cases[] = {
      {" 2010", "平成22", "平成22"}, {"2010 ", "平成22", nullptr}, {"\t2010\t", "平成22", nullptr},
      {"平成 22 年", "2010", "2010"}, {"平成　22年", "2010", nullptr}, {"H 22", "2010", nullptr},
      {" 平成22年4月1日 ", "2010", nullptr}, {"2010 / 4 / 1", "平成22", nullptr},
      {"H.22", "2010", nullptr}, {"R.7", "2025", nullptr}, {"S.64", "1989", nullptr},
      {"Ｈ．２２", "2010", nullptr}, {"H22.", "2010", nullptr}, {"S.64.1.7", "1989", nullptr},
      {"二千十年", "平成22", "平成22"}, {"千九百八十九年", "平成1", nullptr},
      {"二千二十五", "令和7", nullptr}, {"六百四十五年", "大化1", nullptr},
      {"一千九百八十九", "平成1", nullptr}, {"西暦二千十年", "平成22", nullptr},
      {"二千八十八年", nullptr, nullptr}, {"十年", nullptr, nullptr}, {"二十千", nullptr, nullptr},
      {"千千", nullptr, nullptr}, {"一十", nullptr, nullptr}, {"02010", nullptr, nullptr},
      {"H..22", nullptr, nullptr}, {"2 0 1 0", nullptr, nullptr},
      // Old spellings are table keys.
      {"曆應2", "1339", nullptr}, {"靈龜2", "716", nullptr}, {"寶曆3", "1753", nullptr},
      {"寬政1", "1789", nullptr}, {"元祿2", "1689", nullptr}, {"齊衡1", "854", nullptr},
      {"觀應元年", "1350", nullptr}, {"寶曆三年", "1753", nullptr}, {"慶應4", "1868", nullptr},
      {"延曆13", "794", nullptr},
  };
  ExpectReadings(cases, kSourceDir);
}

// Days before 1873: era dates in the lunisolar calendar, Western dates in
// the Julian calendar before 1582-10-15.
TEST(Reader, DaysBefore1873) {
  const ReadCase cases[] = {
      // The year of the day, from the month table: 元禄15 began in 1702.
      {"元禄15年12月14日", "1703", "1703年1月30日"}, {"元禄十五年十二月十四日", "1703", nullptr},
      {"1703/1/30", "元禄15", "元禄15年12月14日"}, {"1703/1/29", "元禄15", "元禄15年12月13日"},
      {"慶長5年9月15日", "1600", "1600年10月21日"}, {"1600年10月21日", "慶長5", "慶長5年9月15日"},
      {"天正10年6月2日", "1582", "1582年6月21日"}, {"1582/6/21", "天正10", "天正10年6月2日"},
      // Leap months.
      {"天保14年閏9月1日", "1843", "1843年10月23日"}, {"1843/10/23", "天保14", "天保14年閏9月1日"},
      {"天保14年9月1日", "1843", "1843年9月24日"}, {"天保14年閏8月1日", nullptr, nullptr},
      {"令和1年閏5月1日", nullptr, nullptr},
      // The Julian-Gregorian switch: ten days that never were.
      {"1582/10/4", "天正10", "天正10年9月18日"}, {"1582/10/15", "天正10", "天正10年9月19日"},
      {"1582/10/5", nullptr, nullptr}, {"1582/10/10", nullptr, nullptr}, {"1582/10/14", nullptr, nullptr},
      // The reform: 明治5年12月2日 was followed by 1873-01-01.
      {"明治5年12月2日", "1872", "1872年12月31日"}, {"明治5年12月3日", nullptr, nullptr},
      {"明治5年12月30日", nullptr, nullptr}, {"明治5年1月29日", "1872", "1872年3月8日"},
      {"明治5年1月30日", nullptr, nullptr},  // a month of 29 days
      // Counted from the era's first year, whatever its first day.
      {"明治元年1月1日", "1868", "1868年1月25日"}, {"1868/10/22", "慶応4", "慶応4年9月7日"},
      {"1868/10/23", "明治1", "明治1年9月8日"},
      // The two courts: the southern era until the reunion day.
      {"1392/11/18", "元中9", "元中9年閏10月4日"}, {"1392/11/19", "明徳3", "明徳3年閏10月5日"},
      {"明徳3年閏10月5日", "1392", "1392年11月19日"},
      // Year-months and fiscal years beginning before 1873.
      {"1872年12月", nullptr, nullptr}, {"天保14年9月", nullptr, nullptr},
      {"明治5年度", nullptr, nullptr}, {"1600/10", nullptr, nullptr},
      // A weekday checked against the day (1600-10-21 was a Saturday).
      {"慶長5年9月15日(土)", "1600", "1600年10月21日"}, {"慶長5年9月15日(日)", nullptr, nullptr},
      {"1600/10/21（土曜日）", "慶長5", nullptr},
  };
  ExpectReadings(cases, kSourceDir);
}

// 朔, 晦日, 廿 and 卅, in every era.
TEST(Reader, OldDayForms) {
  const ReadCase cases[] = {
      {"天保14年閏9月朔日", "1843", "1843年10月23日"}, {"天保14年閏9月朔", "1843", nullptr},
      {"明治5年12月晦日", "1872", "1872年12月31日"}, {"明治5年11月晦日", "1872", "1872年12月29日"},
      {"明治5年1月晦日", "1872", "1872年3月8日"},
      // After 1873, the calendar month's last day.
      {"平成31年4月晦日", "2019", "2019年4月30日"}, {"2019年2月晦日", "平成31", "平成31年2月28日"},
      {"2020年2月晦日", "令和2", "令和2年2月29日"}, {"令和2年2月朔日", "2020", "2020年2月1日"},
      {"寛永廿年", "1643", nullptr}, {"寛永廿年三月廿八日", "1643", "1643年5月16日"},
      {"明治5年10月卅日", "1872", "1872年11月30日"}, {"平成廿二年", "2010", nullptr},
      {"令和7年4月廿日", "2025", "2025年4月20日"}, {"2025年3月卅一日", "令和7", "令和7年3月31日"},
      {"明治5年11月卅日", nullptr, nullptr}, {"天保14年閏9月晦", nullptr, nullptr},
  };
  ExpectReadings(cases, kSourceDir);
}

// Faults of the reader before it was written as a grammar.
TEST(Reader, BlanksInsideANumberAreNoYear) {
  const ReadCase cases[] = {
      {"7 10", nullptr, nullptr}, {"19 5 1", nullptr, nullptr}, {"平成 1 2", nullptr, nullptr},
      {"S 6 4", nullptr, nullptr}, {"２　０１０", nullptr, nullptr}, {"二千 十年", nullptr, nullptr},
      {"2010/4/1 0", nullptr, nullptr},
      // Blanks elsewhere are read as before.
      {"平成 22 年", "2010", nullptr}, {"S 64", "1989", nullptr}, {"2010 / 4 / 1", "平成22", nullptr},
  };
  ExpectReadings(cases, kSourceDir);
}

TEST(Reader, HyphensWeekdaysAndEightDigits) {
  const ReadCase cases[] = {
      {"2019ー4ー1", "平成31", "平成31年4月1日"}, {"2019‐4‐1", "平成31", nullptr},
      {"2019ｰ4ｰ1", "平成31", nullptr}, {"R1ー5ー1", "2019", nullptr},
      {"2019年5月1日(水)", "令和1", "令和1年5月1日"}, {"令和7年4月1日（火）", "2025", "2025年4月1日"},
      {"2019/5/1 (水曜日)", "令和1", nullptr}, {"2019年5月1日(木)", nullptr, nullptr},
      {"2019年(水)", nullptr, nullptr}, {"2019年5月(水)", nullptr, nullptr},
      {"令和7年度(火)", nullptr, nullptr},
      {"20190501", "令和1", "令和1年5月1日"}, {"２０１９０５０１", "令和1", nullptr},
      {"20190430(火)", "平成31", nullptr}, {"20190229", nullptr, nullptr},
      {"20880101", nullptr, nullptr}, {"16001021", "慶長5", "慶長5年9月15日"},
  };
  ExpectReadings(cases, kSourceDir);
}

// An era of the era days that the tables lack fails its dates, is named
// once with its line, and leaves years working.
TEST(Reader, EraDaysEraTheTablesLack) {
  TTableDir dir;
  dir.Write("db1", EncodeCp932("2010,平成22\n"));
  dir.Write("db2", EncodeCp932("平成1,1989\n平成22,2010\n"));
  dir.Write("db3", EncodeCp932("昭和,19261225\n平城,19890108\n"));
  const ReadCase cases[] = {{"2010/4/1", nullptr, nullptr}, {"平成 22", "2010", nullptr},
                            {"平成22年4月1日", "2010", nullptr}};
  ExpectReadings(cases, dir.root());
  TTables tables(dir.root());
  EXPECT_EQ(tables.RowFor(EncodeCp932("2010/4/1")).status, lsNotFound);
  EXPECT_EQ(DecodeCp932(tables.UnknownEra()), "平城");
  EXPECT_EQ(tables.UnknownEraLine(), 2);
  TTables held(dir.root(), trHeld);
  EXPECT_EQ(held.RowFor(EncodeCp932("平成 22")).status, lsFound);
  EXPECT_EQ(held.UnknownEra(), "");
}

// Without the month table, days before 1873 are errors, later ones not.
TEST(Reader, OldDatesNeedTheMonthTable) {
  TTableDir dir;
  for (const char* name : {"db1", "db2", "db3"}) {
    std::ifstream in(kSourceDir + "/db/" + name, std::ios::binary);
    dir.Write(name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  const ReadCase cases[] = {{"1703/1/30", nullptr, nullptr}, {"元禄15年12月14日", nullptr, nullptr},
                            {"2010/4/1", "平成22", nullptr}, {"元禄15", "1702", nullptr}};
  ExpectReadings(cases, dir.root());
  TTables tables(dir.root());
  tables.RowFor(EncodeCp932("1703/1/30"));
  EXPECT_NE(tables.MonthTableProblem(), "");
  dir.Write("db4", "1702,17020128\n");
  tables.RowFor(EncodeCp932("1703/1/30"));
  EXPECT_NE(tables.MonthTableProblem(), "");
}

// The tables decide every year: a text they hold is theirs, and the
// reader's answers are their values.
TEST(Reader, AnswersComeFromTheTables) {
  TTableDir dir;
  const auto cp = [](const char* utf8) { return EncodeCp932(utf8); };
  dir.Write("db1", cp("2010,甲3\n2011,甲4\n2012,乙1\n2010/4/1,表1\n"));
  dir.Write("db2", cp("甲3,2010\n甲4,2011\n甲5,2012\n乙1,2012\n"));
  dir.Write("db3", cp("甲,20000101\n乙,20120601\n"));
  const ReadCase cases[] = {
      {"2010/4/1", "表1", nullptr},  // a key as written
      {"2010/4/2", "甲3", "甲3年4月2日"}, {"2012/5/31", "甲5", "甲5年5月31日"},
      {"2012/6/1", "乙1", "乙1年6月1日"}, {"甲5年1月1日", "2012", "2012年1月1日"},
      {"1999/12/31", nullptr, nullptr}, {"2013/1/1", nullptr, nullptr},
  };
  ExpectReadings(cases, dir.root());
  // An era year the era-year table does not give back is no answer.
  dir.Write("db2", cp("甲3,2010\n甲4,2011\n乙1,2012\n"));
  const ReadCase unconfirmed[] = {{"2012/5/31", nullptr, nullptr}, {"2012/6/1", "乙1", nullptr}};
  ExpectReadings(unconfirmed, dir.root());
}

// Without usable era days, dates are errors and years still convert.
TEST(Reader, DatesNeedTheEraDays) {
  const char* const unusable[] = {
      nullptr,  // missing
      "",
      "平成,1989\n",
      "平成,19890230\n",
      "令和,20190501\n平成,19890108\n",
      "平成,19890108,令和,20190501\n",
      "平成\n",
  };
  for (const char* days : unusable) {
    TTableDir dir;
    dir.Write("db1", EncodeCp932("2010,平成22\n"));
    dir.Write("db2", EncodeCp932("平成22,2010\n"));
    if (days != nullptr) dir.Write("db3", EncodeCp932(days));
    const ReadCase cases[] = {{"2010/4/1", nullptr, nullptr}, {"平成22年度", nullptr, nullptr},
                              {"平成 22", "2010", nullptr}, {"2010.", "平成22", nullptr}};
    ExpectReadings(cases, dir.root());
  }
}

TEST(EraDays, ReadInTheTablesFormat) {
  const std::string bytes = EncodeCp932("明治,18730101\r\n大正,19120730\n昭和,19261225");
  TMemorySource source(bytes);
  TEraDays days;
  ASSERT_TRUE(days.Read(source, bytes.size()));
  EXPECT_EQ(days.FirstDay(), (TDay{1873, 1, 1}));
  EXPECT_EQ(days.EraOn({1872, 12, 31}), nullptr);
  const struct {
    TDay day;
    const char* era;
  } cases[] = {{{1873, 1, 1}, "明治"}, {{1912, 7, 29}, "明治"}, {{1912, 7, 30}, "大正"},
               {{1926, 12, 24}, "大正"}, {{1926, 12, 25}, "昭和"}, {{2087, 12, 31}, "昭和"}};
  for (const auto& c : cases) {
    const TEraDays::TEra* era = days.EraOn(c.day);
    ASSERT_NE(era, nullptr) << c.era;
    EXPECT_EQ(DecodeCp932(era->name), c.era);
  }
}

}  // namespace
}  // namespace horone
