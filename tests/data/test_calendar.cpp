// The shipped month table (db/db4) and era days (db/db3): famous days, every
// era's first day, leap months, the Julian switch and the reform of 1873.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "Calendar.h"
#include "Cp932.h"
#include "EraDays.h"

namespace horone {
namespace {

const std::string kSourceDir = HORONE_SOURCE_DIR;

class ShippedCalendar : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    int error = 0;
    ASSERT_EQ(months_.Load(kSourceDir + "/db/db4", error), TMonthTable::TLoad::Read)
        << MonthTableProblem(TMonthTable::TLoad::Malformed, error, months_.MalformedLine());
    ASSERT_EQ(days_.Load(kSourceDir + "/db/db3", error), TEraDays::ldRead)
        << EraDaysProblem(TEraDays::ldMalformed, error, days_.MalformedLine());
  }
  static TDayNumber Day(int y, int m, int d) {
    TDayNumber jdn = 0;
    EXPECT_TRUE(WesternToDay(y, m, d, jdn)) << y << "-" << m << "-" << d;
    return jdn;
  }
  static std::string EraOn(TDayNumber jdn) {
    const TEraDays::TEra* era = days_.EraOn(jdn);
    return era ? DecodeCp932(era->name) : "none";
  }
  static inline TMonthTable months_;
  static inline TEraDays days_;
};

// Days whose Western dates the history books give, both ways. The
// lunisolar year is the Western year it began in (元禄15 began in 1702).
// Western dates are Julian before 1582-10-15, as 内田正男『日本暦日原典』
// and 国立天文台「日本の暦日データベース」 write them.
TEST_F(ShippedCalendar, FamousDays) {
  const struct {
    const char* what;  // the day and where it is given
    TLunarDate date;
    int y, m, d;
    int weekday;  // -1: not checked
  } cases[] = {
      {"大化1年6月19日, 大化 proclaimed (日本書紀; 日本暦日原典)", {645, 6, false, 19}, 645, 7, 17, -1},
      {"天平勝宝4年4月9日, 東大寺大仏開眼 (続日本紀)", {752, 4, false, 9}, 752, 5, 26, -1},
      {"延暦13年10月22日, 平安京遷都 (日本紀略)", {794, 10, false, 22}, 794, 11, 18, -1},
      {"文永11年10月20日, 文永の役 博多 (日本暦日原典)", {1274, 10, false, 20}, 1274, 11, 19, -1},
      {"元中9年閏10月5日, 南北朝合一 (日本暦日原典)", {1392, 10, true, 5}, 1392, 11, 19, -1},
      {"応仁1年1月18日, 御霊合戦 (応仁記)", {1467, 1, false, 18}, 1467, 2, 22, -1},
      {"天文12年8月25日, 鉄砲伝来 (鉄炮記)", {1543, 8, false, 25}, 1543, 9, 23, -1},
      {"永禄3年5月19日, 桶狭間の戦い (信長公記)", {1560, 5, false, 19}, 1560, 6, 12, -1},
      {"天正10年6月2日, 本能寺の変 (信長公記), Julian", {1582, 6, false, 2}, 1582, 6, 21, 4},
      {"慶長5年9月15日, 関ヶ原の戦い, a Saturday", {1600, 9, false, 15}, 1600, 10, 21, 6},
      {"慶長8年2月12日, 徳川家康 征夷大将軍 (徳川実紀)", {1603, 2, false, 12}, 1603, 3, 24, -1},
      {"元和2年4月17日, 徳川家康 没 (徳川実紀)", {1616, 4, false, 17}, 1616, 6, 1, -1},
      {"元禄15年12月14日, 赤穂浪士討ち入り", {1702, 12, false, 14}, 1703, 1, 30, -1},
      {"天保14年閏9月1日 (日本暦日原典)", {1843, 9, true, 1}, 1843, 10, 23, -1},
      {"嘉永6年6月3日, ペリー浦賀来航", {1853, 6, false, 3}, 1853, 7, 8, -1},
      {"安政7年3月3日, 桜田門外の変", {1860, 3, false, 3}, 1860, 3, 24, -1},
      {"慶応3年10月14日, 大政奉還", {1867, 10, false, 14}, 1867, 11, 9, -1},
      {"慶応4年9月8日, 明治 proclaimed (太政官布告)", {1868, 9, false, 8}, 1868, 10, 23, -1},
      {"明治5年12月2日, the last lunisolar day (太政官布告第337号)", {1872, 12, false, 2}, 1872, 12, 31, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TDayNumber jdn = 0;
    ASSERT_TRUE(months_.DayOf(c.date, jdn));
    int y, m, d;
    DayToWestern(jdn, y, m, d);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(d, c.d);
    if (c.weekday >= 0) {
      EXPECT_EQ(Weekday(jdn), c.weekday);
    }
    TLunarDate back;
    ASSERT_TRUE(months_.DateOf(jdn, back));
    EXPECT_EQ(back, c.date);
  }
}

// The table runs from 大化1年1月1日 to 明治5年12月2日; 明治5年12月3日 was
// 1873-01-01, the first Gregorian day, and 12月3日 to 30日 never were.
TEST_F(ShippedCalendar, EndsWithTheReform) {
  TLunarDate first;
  ASSERT_TRUE(months_.DateOf(months_.FirstDay(), first));
  EXPECT_EQ(first, (TLunarDate{645, 1, false, 1}));
  EXPECT_EQ(months_.EndDay(), Day(1873, 1, 1));
  EXPECT_EQ(days_.GregorianStart(), Day(1873, 1, 1));
  EXPECT_EQ(days_.FirstDay(), (TDay{1873, 1, 1}));
  TLunarDate date;
  EXPECT_FALSE(months_.DateOf(Day(1873, 1, 1), date));
  EXPECT_FALSE(months_.DateOf(months_.FirstDay() - 1, date));
  for (int day = 3; day <= 30; ++day) {
    TDayNumber jdn;
    EXPECT_FALSE(months_.DayOf({1872, 12, false, day}, jdn)) << "明治5年12月" << day << "日";
  }
  EXPECT_EQ(months_.MonthLength(1872, 12, false), 2);
  EXPECT_EQ(months_.MonthLength(1872, 11, false), 29);
}

TEST_F(ShippedCalendar, LeapMonths) {
  const struct {
    int year, month;
    bool leap;
    int length;  // 0: no such month
  } cases[] = {
      // As BXjakyureki's kyureki.tsv (from 日本の暦日データベース) gives them.
      {1843, 9, true, 30},  {1843, 8, true, 0},   {1843, 10, true, 0},  // 天保14: 閏9月 only
      {1843, 10, false, 29}, {1702, 8, true, 29}, {1702, 10, false, 30},
      {1392, 10, true, 29}, {1392, 11, true, 0},  {1871, 1, true, 0},
      {1870, 10, true, 29}, {1870, 11, false, 30},                      // 明治3: 閏10月
  };
  for (const auto& c : cases)
    EXPECT_EQ(months_.MonthLength(c.year, c.month, c.leap), c.length)
        << c.year << (c.leap ? " 閏" : " ") << c.month;
  // Every year has twelve months and at most one leap month, 29 or 30 days
  // each, every day once, in order.
  int leapYears = 0;
  TDayNumber expected = months_.FirstDay();
  for (int year = 645; year <= 1872; ++year) {
    int leaps = 0;
    for (int month = 1; month <= 12; ++month) {
      for (const bool leap : {false, true}) {
        const int length = months_.MonthLength(year, month, leap);
        if (leap && length == 0) continue;
        leaps += leap;
        ASSERT_TRUE(length == 29 || length == 30 || (year == 1872 && month == 12))
            << year << " " << month;
        TDayNumber jdn;
        ASSERT_TRUE(months_.DayOf({year, month, leap, 1}, jdn));
        ASSERT_EQ(jdn, expected) << year << (leap ? " 閏" : " ") << month;
        expected += length;
      }
    }
    ASSERT_LE(leaps, 1) << year;
    leapYears += leaps;
  }
  EXPECT_EQ(expected, months_.EndDay());
  // Seven leap months in nineteen years (the Metonic cycle), near enough.
  EXPECT_NEAR(leapYears, (1872 - 645 + 1) * 7 / 19, 3);
}

// The lunisolar days run on through the ten days the Julian count dropped:
// 天正10年9月18日 was 1582-10-04, 9月19日 1582-10-15.
TEST_F(ShippedCalendar, RunsThroughTheJulianSwitch) {
  TLunarDate before, after;
  ASSERT_TRUE(months_.DateOf(Day(1582, 10, 4), before));
  ASSERT_TRUE(months_.DateOf(Day(1582, 10, 15), after));
  EXPECT_EQ(before, (TLunarDate{1582, 9, false, 18}));
  EXPECT_EQ(after, (TLunarDate{1582, 9, false, 19}));
  TDayNumber jdn;
  EXPECT_FALSE(WesternToDay(1582, 10, 10, jdn));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each era's first day, read from db3, is the day eras.txt says it was
// proclaimed, and the era in force from it; the day before it is still the
// era before (or none). Southern court 1331-1392, to the reunion day.
TEST_F(ShippedCalendar, EveryErasFirstDay) {
  struct Proclaimed {
    std::string in;
    int year, month;
    bool leap;
    int day;
    int firstYear;
  };
  std::map<std::string, Proclaimed> eras;
  std::map<std::string, int> firstYears;
  std::vector<std::string> order;
  const std::regex kLine(
      "^([^ ]+) ([0-9]+) ([^ 0-9]+)([0-9]+)年((?:閏)?)([0-9]+)月([0-9]+)日( .*)?$");
  const std::string text = ReadFile(kSourceDir + "/tools/eras.txt");
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    std::smatch m;
    if (line.starts_with("#") || !std::regex_match(line, m, kLine) || line.starts_with("reunion") ||
        line.starts_with("gregorian"))
      continue;
    eras[m.str(1)] = {m.str(3), std::stoi(m.str(4)), std::stoi(m.str(6)), m.length(5) != 0,
                      std::stoi(m.str(7)), std::stoi(m.str(2))};
    firstYears[m.str(1)] = std::stoi(m.str(2));
    order.push_back(m.str(1));
  }
  ASSERT_EQ(order.size(), 248u);
  std::size_t lines = 0;
  const TEraDays::TEra* previous = nullptr;
  for (const TEraDays::TEra& era : days_.Eras()) {
    const std::string name = DecodeCp932(era.name);
    SCOPED_TRACE(name);
    ASSERT_TRUE(eras.count(name));
    const Proclaimed& p = eras[name];
    // The day of the proclamation: in the reign or era it was proclaimed in.
    const int year = p.in.ends_with("天皇") ? p.firstYear : firstYears.at(p.in) + p.year - 1;
    TDayNumber jdn = 0;
    if (era.firstDay < months_.EndDay()) {
      if (name == "明徳" && !era.north) {
        // The reunion: 元中9年閏10月5日.
        ASSERT_TRUE(months_.DayOf({1392, 10, true, 5}, jdn));
      } else {
        ASSERT_TRUE(months_.DayOf({year, p.month, p.leap, p.day}, jdn));
      }
    } else {
      ASSERT_TRUE(WesternToDay(year, p.month, p.day, jdn));
    }
    EXPECT_EQ(era.firstDay, jdn);
    if (!era.north) {
      EXPECT_EQ(EraOn(era.firstDay), name);
      if (previous != nullptr && EraOn(era.firstDay - 1) != "none") {
        EXPECT_EQ(EraOn(era.firstDay - 1), DecodeCp932(previous->name));
      }
      previous = &era;
    } else {
      EXPECT_NE(EraOn(era.firstDay), name);  // the one count is the southern court's
    }
    ++lines;
  }
  EXPECT_EQ(lines, order.size() + 1);  // and 明徳's reunion day
  const struct {
    int y, m, d;
    const char* era;
  } cases[] = {
      {645, 7, 16, "none"},     {645, 7, 17, "大化"},    {654, 12, 31, "白雉"},  // 白雉5
      {655, 2, 12, "none"},     {686, 8, 14, "朱鳥"},    {687, 2, 18, "none"},
      {701, 5, 3, "大宝"},      {1338, 10, 11, "延元"},  {1392, 11, 18, "元中"},
      {1392, 11, 19, "明徳"},   {1372, 5, 3, "建徳"},    {1372, 5, 4, "文中"},
      {1370, 8, 15, "正平"},    {1370, 8, 16, "建徳"},   {1582, 10, 4, "天正"},
      {1582, 10, 15, "天正"},   {1868, 10, 22, "慶応"},  {1868, 10, 23, "明治"},
      {1872, 12, 31, "明治"},   {1873, 1, 1, "明治"},    {1912, 7, 30, "大正"},
      {2019, 4, 30, "平成"},    {2019, 5, 1, "令和"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EraOn(Day(c.y, c.m, c.d)), c.era) << c.y << "-" << c.m << "-" << c.d;
}

}  // namespace
}  // namespace horone
