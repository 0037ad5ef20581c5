// The reader of dates and of the last written forms of a year: over the
// shipped tables as the window converts a row, and over small tables.

#include "Convert.h"
#include "Cp932.h"
#include "EraDays.h"
#include "Reader.h"
#include "TableScan.h"
#include "Tables.h"

#include <gtest/gtest.h>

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
      // The first and last days; before the Gregorian calendar, nothing.
      {"1873/1/1", "明治6", "明治6年1月1日"}, {"明治6年1月1日", "1873", "1873年1月1日"},
      {"1872/12/31", nullptr, nullptr}, {"明治5年12月31日", nullptr, nullptr},
      {"慶応3年1月1日", nullptr, nullptr}, {"1600/1/1", nullptr, nullptr},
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
      {"H..22", nullptr, nullptr}, {"2 0 1 0", "平成22", nullptr},
      // Old spellings are table keys.
      {"曆應2", "1339", nullptr}, {"靈龜2", "716", nullptr}, {"寶曆3", "1753", nullptr},
      {"寬政1", "1789", nullptr}, {"元祿2", "1689", nullptr}, {"齊衡1", "854", nullptr},
      {"觀應元年", "1350", nullptr}, {"寶曆三年", "1753", nullptr}, {"慶應4", "1868", nullptr},
      {"延曆13", "794", nullptr},
  };
  ExpectReadings(cases, kSourceDir);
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
  const std::string bytes = EncodeCp932("明治,18730101\r\n大正,19120730\n\n昭和,19261225");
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
