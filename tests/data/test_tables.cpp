// Checks of the shipped conversion tables db/db1 and db/db2 and of the
// generator that makes them from tools/eras.txt.

#include "Cp932.h"
#include "Lookup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "TableDir.h"

namespace horone {
namespace {

namespace fs = std::filesystem;
using testing::TTableDir;

const std::string kSourceDir = HORONE_SOURCE_DIR;
const std::string kGenerator = HORONE_GENTABLES;

// Through the lookup's own converter; a text it cannot give back
// unchanged fails the test.
std::string Cp932(const std::string& utf8) {
  std::string bytes = EncodeCp932(utf8);
  EXPECT_EQ(DecodeCp932(bytes), utf8) << "not in code page 932: " << utf8;
  return bytes;
}

std::string Utf8(const std::string& cp932) {
  std::string text = DecodeCp932(cp932);
  EXPECT_EQ(EncodeCp932(text), cp932) << "not code page 932: " << text;
  return text;
}

// Runs the generator, with the months file when one is given; stderr goes
// to `errors`. True on exit status 0.
bool Generate(const fs::path& eras, const fs::path& outDir, const fs::path& errors,
              const fs::path& months = {}) {
  const std::string command = "\"" + kGenerator + "\" \"" + eras.string() + "\" \"" +
                              outDir.string() + "\"" +
                              (months.empty() ? "" : " \"" + months.string() + "\"") + " 2>\"" +
                              errors.string() + "\"";
  const int rc = std::system(command.c_str());
  return rc != -1 && WIFEXITED(rc) && WEXITSTATUS(rc) == 0;
}

// Writes the era list into the folder and generates db/ beside it.
void GenerateFrom(const TTableDir& dir, const char* erasText) {
  const fs::path eras = dir.path() / "eras.txt";
  std::ofstream(eras) << erasText;
  ASSERT_TRUE(Generate(eras, dir.path() / "db", dir.path() / "err"))
      << testing::ReadBytes(dir.path() / "err");
}

struct LookupCase {
  const char* input;     // UTF-8
  const char* expected;  // UTF-8; nullptr: not found
};

template <std::size_t N>
void ExpectLookups(const LookupCase (&cases)[N], const std::string& root) {
  for (const LookupCase& c : cases) {
    TResultText result;
    const TLookupStatus status = LookupYear(Cp932(c.input), result, root);
    if (c.expected == nullptr) {
      EXPECT_EQ(status, lsNotFound) << c.input;
    } else {
      ASSERT_EQ(status, lsFound) << c.input;
      EXPECT_EQ(Utf8(std::string(result.view())), c.expected) << c.input;
    }
  }
}

// --- the generator -------------------------------------------------------

// 64-bit FNV-1a.
std::uint64_t Fingerprint(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

TEST(Generator, ReproducesShippedTables) {
  TTableDir dir;
  ASSERT_TRUE(Generate(kSourceDir + "/tools/eras.txt", dir.path() / "db", dir.path() / "err",
                       kSourceDir + "/tools/kyureki.txt"))
      << testing::ReadBytes(dir.path() / "err");
  for (const char* name : {"db1", "db2", "db3", "db4"}) {
    const std::string shipped = testing::ReadBytes(fs::path(kSourceDir) / "db" / name);
    ASSERT_FALSE(shipped.empty()) << name;
    EXPECT_TRUE(testing::ReadBytes(dir.path() / "db" / name) == shipped)
        << name << " differs from a fresh run of the generator";
  }
  // New written forms all go to db2: db1 keeps its bytes.
  const std::string db1 = testing::ReadBytes(fs::path(kSourceDir) / "db" / "db1");
  EXPECT_EQ(db1.size(), 28468u);
  EXPECT_EQ(Fingerprint(db1), 0xf5f3d54ef9550367ull);
}

// The era days: the first Gregorian day with the era then in force, then
// each later era's day; old spellings as typed text reaches the tables.
TEST(Generator, WritesEraDaysAndOldSpellings) {
  TTableDir dir;
  ASSERT_NO_FATAL_FAILURE(GenerateFrom(dir, "甲 1700 某天皇1年1月 old=曆應\n"
                                            "乙 1703 甲4年3月5日 old=寶曆\n"
                                            "丙 1705 乙3年12月30日 old=丙\n"
                                            "暦 1706 丙2年2月1日 old=曆\n"
                                            "gregorian 甲2年1月1日\n"
                                            "end 1707\n"));
  EXPECT_EQ(Utf8(testing::ReadBytes(dir.path() / "db" / "db3")),
            "甲,17010101\n乙,17030305\n丙,17051230\n暦,17060201\n");
  const LookupCase cases[] = {{"暦應1", "1700"}, {"寶暦2", "1704"}, {"寶暦元年", "1703"},
                              {"暦2", "1707"}};
  ExpectLookups(cases, dir.root());
  TResultText result;
  EXPECT_EQ(LookupYear(EncodeCp932("曆應1"), result, dir.root()), lsFound);  // 曆 reads as 暦
}

// With the months of the lunisolar calendar: db4, one line a year, and every
// era's first day through it; a northern court era and an era no other
// followed marked.
const char kTinyMonths[] =
    "# a tiny calendar\n"
    "100 0100-01-05 大小大小大小大小大小大小\n"
    "101 0100-12-24 大小大小大小大小大小大小大 閏3\n"
    "end 0101-12-15\n";

TEST(Generator, WritesTheMonthTableAndEveryErasFirstDay) {
  TTableDir dir;
  const fs::path eras = dir.path() / "eras.txt", months = dir.path() / "months.txt";
  std::ofstream(eras) << "甲 100 某天皇1年1月1日\n乙 100 甲1年6月10日 last=100\n"
                         "丙 101 某天皇2年閏3月2日\n丁 101 丙1年5月1日 court=north\n"
                         "gregorian 丙1年12月15日\nend 102\n";
  std::ofstream(months) << kTinyMonths;
  ASSERT_TRUE(Generate(eras, dir.path() / "db", dir.path() / "err", months))
      << testing::ReadBytes(dir.path() / "err");
  EXPECT_EQ(testing::ReadBytes(dir.path() / "db" / "db4"),
            "100,01000105,101010101010\n101,01001224,1010101010101,3\n102,01011215\n");
  EXPECT_EQ(Utf8(testing::ReadBytes(dir.path() / "db" / "db3")),
            "甲,01000105\n乙,01000610\n乙,01001224,end\n丙,01010324\n丁,01010521,north\n"
            "丙,01011215,gregorian\n");
}

TEST(Generator, RefusesMonthsThatMakeNoCalendar) {
  const struct {
    const char* what;
    const char* eras;
    const char* months;
    const char* message;
  } cases[] = {
      {"a gap between years", "甲 100 某天皇1年1月1日\ngregorian 甲2年12月15日\nend 101\n",
       "100 0100-01-05 大小大小大小大小大小大小\n101 0100-12-25 大小大小大小大小大小大小\nend 0101-12-15\n",
       "no month table"},
      {"no end line", "甲 100 某天皇1年1月1日\ngregorian 甲2年12月15日\nend 101\n",
       "100 0100-01-05 大小大小大小大小大小大小\n", "no month table"},
      {"a month neither 大 nor 小", "甲 100 某天皇1年1月1日\nend 101\n",
       "100 0100-01-05 大小大小大小大小大小大中\nend 0100-12-24\n", "expected"},
      {"an era without a day", "甲 100 某天皇1年1月1日\n乙 100 甲1年6月\ngregorian 甲2年12月15日\nend 101\n",
       kTinyMonths, "乙: proclaimed on no day"},
      {"an era in a leap month the year lacks",
       "甲 100 某天皇1年1月1日\n乙 100 甲1年閏6月1日\ngregorian 甲2年12月15日\nend 101\n",
       kTinyMonths, "乙: proclaimed on no day"},
      {"a day past the month", "甲 100 某天皇1年1月1日\n乙 100 甲1年2月30日\ngregorian 甲2年12月15日\nend 101\n",
       kTinyMonths, "乙: proclaimed on no day"},
      {"a Gregorian start not at the table's end",
       "甲 100 某天皇1年1月1日\ngregorian 甲2年12月16日\nend 101\n", kTinyMonths,
       "not the day after"},
      {"no Gregorian start", "甲 100 某天皇1年1月1日\nend 101\n", kTinyMonths, "gregorian line"},
  };
  for (const auto& c : cases) {
    TTableDir dir;
    const fs::path eras = dir.path() / "eras.txt", months = dir.path() / "months.txt";
    std::ofstream(eras) << c.eras;
    std::ofstream(months) << c.months;
    EXPECT_FALSE(Generate(eras, dir.path() / "db", dir.path() / "err", months)) << c.what;
    EXPECT_NE(testing::ReadBytes(dir.path() / "err").find(c.message), std::string::npos)
        << c.what << ": " << testing::ReadBytes(dir.path() / "err");
    for (const char* name : {"db1", "db2", "db3", "db4"})
      EXPECT_FALSE(fs::exists(dir.path() / "db" / name)) << c.what << " " << name;
  }
}

// Without a gregorian line there are no era days.
TEST(Generator, WritesNoEraDaysWithoutAGregorianDay) {
  TTableDir dir;
  ASSERT_NO_FATAL_FAILURE(GenerateFrom(dir, "甲 1700 某天皇1年1月\nend 1701\n"));
  EXPECT_TRUE(fs::exists(dir.path() / "db" / "db2"));
  EXPECT_FALSE(fs::exists(dir.path() / "db" / "db3"));
}

// A key of exactly 19 bytes is written and can be looked up.
TEST(Generator, WritesKeysUpTo19Bytes) {
  TTableDir dir;
  // X + seven kanji = 15 bytes; "X一二三四五六七１年" is 19.
  ASSERT_NO_FATAL_FAILURE(GenerateFrom(dir, "X一二三四五六七 1700 某天皇1年1月\nend 1700\n"));
  TResultText result;
  const std::string key = Cp932("X一二三四五六七１年");
  ASSERT_EQ(key.size(), 19u);
  ASSERT_EQ(LookupYear(key, result, dir.root()), lsFound);
  EXPECT_EQ(result.view(), "1700");
  ASSERT_EQ(LookupYear("1700", result, dir.root()), lsFound);
  EXPECT_EQ(Utf8(std::string(result.view())), "X一二三四五六七1");
}

// Western years follow the southern line, an era's keys run to the end of
// its longest line, and years after last= have no era.
TEST(Generator, FollowsTheSouthernCourtAndLeavesGaps) {
  TTableDir dir;
  ASSERT_NO_FATAL_FAILURE(GenerateFrom(dir, "甲 1700 某天皇1年1月 last=1701\n"
                                            "乙 1703 某天皇1年1月\n"
                                            "丙 1704 乙2年1月 court=south\n"
                                            "丁 1705 乙3年閏1月 court=north\n"
                                            "戊 1707 丁3年1月3日 court=north united=1708\n"
                                            "己 1709 戊3年1月\n"
                                            "end 1710\n"));
  const LookupCase cases[] = {
      {"1700", "甲1"}, {"1701", "甲2"}, {"1702", nullptr}, {"甲3", nullptr}, {"1703", "乙1"},
      {"1704", "丙1"}, {"1705", "丙2"}, {"1707", "丙4"}, {"1708", "戊2"}, {"1709", "己1"},
      {"1710", "己2"}, {"1711", nullptr},
      {"乙3", "1705"}, {"乙4", nullptr}, {"丙5", "1708"}, {"丙6", nullptr},
      {"丁1", "1705"}, {"丁3", "1707"}, {"丁4", nullptr}, {"戊1", "1707"}, {"戊3", "1709"},
      {"戊4", nullptr}, {"己2", "1710"},
  };
  ExpectLookups(cases, dir.root());
}

// A year whose first day brought the next era is no key of the old one;
// the eras with an initial take two-digit years and count on to the end.
TEST(Generator, DropsYearsWithoutADayAndCountsModernErasOn) {
  TTableDir dir;
  ASSERT_NO_FATAL_FAILURE(GenerateFrom(dir, "甲 1700 某天皇1年1月\n"
                                            "乙 1703 甲4年1月1日\n"
                                            "丙 1705 乙3年閏1月1日\n"
                                            "丁 1707 丙3年1月\n"
                                            "甲子 1709 丁3年1月1日 initial=K abbr=子\n"
                                            "丑寅 1711 甲子3年2月1日 initial=L\n"
                                            "end 1713\n"));
  const LookupCase cases[] = {
      // 1月1日: no key; a leap month's first day, or a day not known: a key.
      {"甲3", "1702"}, {"甲4", nullptr}, {"甲四年", nullptr}, {"1703", "乙1"},
      {"乙3", "1705"}, {"丙3", "1707"}, {"丁2", "1708"}, {"丁3", nullptr}, {"1709", "甲子1"},
      // Counted on past the end, in every form; the count ends with the tables.
      {"甲子3", "1711"}, {"甲子5", "1713"}, {"甲子五年", "1713"}, {"子５", "1713"},
      {"Ｋ５年", "1713"}, {"甲子6", nullptr}, {"1711", "丑寅1"}, {"1713", "丑寅3"},
      // Two-digit years only for the eras with an initial.
      {"K05", "1713"}, {"子０１年", "1709"}, {"丑寅01", "1711"}, {"ｌ０３", "1713"},
      {"丑寅0", nullptr}, {"丑寅00", nullptr}, {"乙03", nullptr},
      // Western years with 西暦 and in kanji digits.
      {"西暦1703", "乙1"}, {"西暦１７０３年", "乙1"}, {"一七〇三", "乙1"}, {"一七○三年", "乙1"},
  };
  ExpectLookups(cases, dir.root());
}

struct BadEras {
  const char* what;
  const char* eras;     // UTF-8 era list
  const char* message;  // expected in the generator's complaint
};

TEST(Generator, RefusesBadEraListsAndWritesNothing) {
  const BadEras cases[] = {
      {"20-byte key", "XX一二三四五六七 1700 某天皇1年1月\nend 1700\n", "1 to 19 bytes"},
      {"years going back", "甲 1700 某天皇1年1月\n乙 1690 甲1年2月\nend 1701\n", "decrease"},
      {"old form equal to another era's name",
       "甲 1700 某天皇1年1月 old=乙\n乙 1701 甲2年1月\nend 1702\n", "duplicate key"},
      {"initial used twice",
       "甲 1700 某天皇1年1月 initial=K\n乙 1701 甲2年1月 initial=K\nend 1702\n",
       "duplicate key"},
      {"character outside code page 932", "令和 2019 某天皇1年5月1日 squared=㋿\nend 2020\n",
       "code page 932"},
      {"comma in a name", "甲,乙 1700 某天皇1年1月\nend 1701\n", "comma"},
      {"era of more than 99 years", "甲 1600 某天皇1年1月\nend 1700\n", "99"},
      {"no end line", "甲 1700 某天皇1年1月\n", "end"},
      {"lowercase initial", "甲 1700 某天皇1年1月 initial=k\nend 1701\n", "attribute"},
      {"abbreviation of two kanji", "甲 1700 某天皇1年1月 abbr=甲乙\nend 1701\n", "attribute"},
      {"abbreviation equal to an era's name",
       "甲 1700 某天皇1年1月\n乙 1701 甲2年1月 initial=K abbr=甲\nend 1702\n", "duplicate key"},
      // The proclamation date and the era's first year disagree.
      {"no proclamation date", "甲 1700\nend 1701\n", "proclaimed"},
      {"proclamation date without month", "甲 1700 某天皇1年\nend 1701\n", "proclamation"},
      {"month 13", "甲 1700 某天皇1年13月\nend 1701\n", "proclamation"},
      {"proclaimed a year early", "甲 1700 某天皇1年1月\n乙 1705 甲5年1月\nend 1706\n",
       "not the year 1705"},
      {"proclaimed in an unknown era", "甲 1700 某天皇1年1月\n乙 1705 丙6年1月\nend 1706\n",
       "not the year 1705"},
      {"proclaimed in a later era", "甲 1700 乙1年1月\n乙 1700 某天皇1年1月\nend 1701\n",
       "not the year 1700"},
      // Courts and ends.
      {"united without a court", "甲 1700 某天皇1年1月 united=1702\nend 1703\n", "court="},
      {"united before the first year", "甲 1700 某天皇1年1月 court=south united=1700\nend 1703\n",
       "attribute"},
      {"unknown court", "甲 1700 某天皇1年1月 court=east\nend 1703\n", "attribute"},
      {"last past the next era",
       "甲 1700 某天皇1年1月 last=1706\n乙 1705 甲6年1月\nend 1706\n", "outside"},
      // The first Gregorian day and the era days after it.
      {"gregorian without a day", "甲 1700 某天皇1年1月\ngregorian 甲2年1月\nend 1701\n",
       "gregorian"},
      {"gregorian in a leap month", "甲 1700 某天皇1年1月\ngregorian 甲2年閏1月1日\nend 1701\n",
       "gregorian"},
      {"two gregorian days",
       "甲 1700 某天皇1年1月\ngregorian 甲2年1月1日\ngregorian 甲2年1月2日\nend 1701\n",
       "gregorian"},
      {"gregorian in an unknown era", "甲 1700 某天皇1年1月\ngregorian 乙2年1月1日\nend 1701\n",
       "no year of an era"},
      {"gregorian on no day", "甲 1700 某天皇1年1月\ngregorian 甲2年2月30日\nend 1701\n",
       "not a day"},
      {"later era without a day",
       "甲 1700 某天皇1年1月\n乙 1702 甲3年5月\ngregorian 甲2年1月1日\nend 1703\n",
       "no Gregorian day"},
      {"later era before the gregorian day",
       "甲 1700 某天皇1年1月\n乙 1701 甲2年1月1日\ngregorian 甲2年3月1日\nend 1703\n",
       "no Gregorian day"},
      {"old spelling outside code page 932", "甲 1700 某天皇1年1月 old=𠀋\nend 1701\n",
       "code page 932"},
  };
  for (const BadEras& c : cases) {
    TTableDir dir;
    const fs::path eras = dir.path() / "eras.txt";
    std::ofstream(eras) << c.eras;
    EXPECT_FALSE(Generate(eras, dir.path() / "db", dir.path() / "err")) << c.what;
    EXPECT_NE(testing::ReadBytes(dir.path() / "err").find(c.message), std::string::npos)
        << c.what << ": " << testing::ReadBytes(dir.path() / "err");
    EXPECT_FALSE(fs::exists(dir.path() / "db" / "db1")) << c.what;
    EXPECT_FALSE(fs::exists(dir.path() / "db" / "db2")) << c.what;
    EXPECT_FALSE(fs::exists(dir.path() / "db" / "db3")) << c.what;
  }
}

// --- the shipped tables --------------------------------------------------

TEST(ShippedTables, ConvertsKeyForms) {
  const LookupCase cases[] = {
      // The example line of the instruction, and what it converts back to.
      {"2010", "平成22"}, {"２０１０", "平成22"}, {"平成22", "2010"}, {"平成２２", "2010"},
      {"2010年", "平成22"}, {"２０１０年", "平成22"}, {"平成22年", "2010"}, {"平成２２年", "2010"},
      // Change years: the Western year gives the era in force at its end,
      // both era years give the Western year.
      {"1596", "慶長1"}, {"1615", "元和1"}, {"慶長20", "1615"}, {"元和1", "1615"},
      {"1868", "明治1"}, {"慶応4", "1868"}, {"明治1", "1868"},
      {"1912", "大正1"}, {"明治45", "1912"}, {"大正1", "1912"},
      {"1926", "昭和1"}, {"大正15", "1926"}, {"昭和1", "1926"},
      {"1989", "平成1"}, {"昭和64", "1989"}, {"平成1", "1989"},
      {"2019", "令和1"}, {"平成31", "2019"}, {"令和1", "2019"},
      {"2087", "令和69"}, {"令和69", "2087"},
      // Sort after "2087", so they are looked up in the era-year table.
      {"2087年", "令和69"}, {"２０８７年", "令和69"}, {"1596年", "慶長1"}, {"１５９６年", "慶長1"},
      // Eras proclaimed early in the next Gregorian year: lunisolar year.
      {"1644", "正保1"}, {"天保1", "1830"}, {"1844", "弘化1"}, {"安政元年", "1854"},
      // Other key forms.
      {"平成元", "1989"}, {"平成元年", "1989"}, {"平成二十二", "2010"}, {"平成二十二年", "2010"},
      {"令和十", "2028"}, {"明治四十五年", "1912"}, {"令和六十九年", "2087"}, {"平成一", "1989"},
      {"H22", "2010"}, {"h22", "2010"}, {"ｈ２２", "2010"}, {"Ｈ22年", "2010"},
      {"M45", "1912"}, {"ｔ１５年", "1926"}, {"S64", "1989"}, {"Ｒ６９", "2087"},
      {"㍻22", "2010"}, {"㍻２２年", "2010"}, {"㍾45", "1912"}, {"㍽1", "1912"},
      {"㍼６４", "1989"},
      {"慶應1", "1865"}, {"慶應元年", "1865"}, {"慶応4年", "1868"}, {"萬延元", "1860"},
      {"萬延二", "1861"}, {"万延１年", "1860"},
      // Initials and squared characters with 元, squared with kanji numerals.
      {"H元", "1989"}, {"ｈ元年", "1989"}, {"Ｒ元", "2019"}, {"m元年", "1868"}, {"㍼元", "1926"},
      {"㍻二十二", "2010"}, {"㍾四十五年", "1912"}, {"㍽十五", "1926"},
      // Before 慶長: Western years of three and four digits, in four forms.
      {"1595", "文禄4"}, {"１５９５", "文禄4"}, {"1595年", "文禄4"}, {"794", "延暦13"},
      {"７９４", "延暦13"}, {"794年", "延暦13"}, {"７９４年", "延暦13"}, {"1000", "長保2"},
      // Proclaimed in the 12th month, in January of the next Western year.
      {"1094", "嘉保1"}, {"嘉保1", "1094"}, {"寛治8", "1094"}, {"1346", "正平1"},
      // Two eras proclaimed in one year: the later one gives the year.
      {"749", "天平勝宝1"}, {"天平感宝1", "749"}, {"天平感宝2", nullptr}, {"天平二十一年", "749"},
      {"天平勝宝元年", "749"}, {"天平勝宝九", "757"},
      // No era in force: after 白雉, after 朱鳥, before 大化.
      {"654", "白雉5"}, {"655", nullptr}, {"685", nullptr}, {"686", "朱鳥1"}, {"687", nullptr},
      {"700", nullptr}, {"701", "大宝1"}, {"白雉6", nullptr}, {"朱鳥2", nullptr}, {"644", nullptr},
      {"白鳳1", nullptr},
      // Outside the tables.
      {"0644", nullptr}, {"2088", nullptr}, {"２０８８", nullptr}, {"平成100", nullptr},
      {"令和70", nullptr}, {"慶長0", nullptr}, {"H0", nullptr},
      {"平成 22", nullptr}, {"平成022", nullptr}, {"", nullptr},
      // Two-digit era years, 明治 to 令和, in every form that takes digits.
      {"令和07", "2025"}, {"令和０７年", "2025"}, {"R07", "2025"}, {"ｒ０７年", "2025"},
      {"Ｈ０２", "1990"}, {"㍻02年", "1990"}, {"令07", "2025"}, {"明治01", "1868"},
      {"H10", "1998"}, {"慶応01", nullptr}, {"天正07", nullptr}, {"令和00", nullptr},
      // One-kanji abbreviations.
      {"平22", "2010"}, {"令7年", "2025"}, {"昭64", "1989"}, {"明４５", "1912"},
      {"大元年", "1912"}, {"令元", "2019"}, {"昭65", "1990"}, {"平二十二", nullptr},
      {"令70", nullptr}, {"平0", nullptr},
      // Counts past an era's end, to 2087, valued as the Western year.
      {"平成32", "2020"}, {"昭和65", "1990"}, {"昭和100年", "2025"}, {"昭和百年", "2025"},
      {"明治百五十年", "2017"}, {"明治220", "2087"}, {"明治二百二十年", "2087"},
      {"明治二二〇", "2087"}, {"明治221", nullptr}, {"大正176", "2087"}, {"大正177", nullptr},
      {"平成99", "2087"}, {"平成100", nullptr}, {"Ｓ１００", "2025"}, {"㍻33年", "2021"},
      {"㍼百年", "2025"}, {"慶応5", nullptr}, {"令和六十九年", "2087"},
      // Kanji digit by digit, with 〇 or ○; Western years 645-2087 too.
      {"平成二二", "2010"}, {"平成三〇年", "2018"}, {"平成三○年", "2018"}, {"㍻一〇", "1998"},
      {"天正一〇", "1582"}, {"昭和六四年", "1989"}, {"平成〇二", nullptr}, {"平成二十二十", nullptr},
      {"二〇一〇", "平成22"}, {"二○一○年", "平成22"}, {"一九八九", "平成1"}, {"六四五年", "大化1"},
      {"二〇八七", "令和69"}, {"二〇八八", nullptr}, {"六四四", nullptr}, {"六六〇", nullptr},
      {"二〇○〇", nullptr},
      // 西暦 before the four Western forms.
      {"西暦2010", "平成22"}, {"西暦２０１０年", "平成22"}, {"西暦645", "大化1"},
      {"西暦2088", nullptr}, {"西暦0", nullptr}, {"西暦二〇一〇", nullptr},
      // A year in which the era had no day: 天応 began on 宝亀12年1月1日.
      {"宝亀11", "780"}, {"宝亀12", nullptr}, {"宝亀十二年", nullptr}, {"781", "天応1"},
  };
  ExpectLookups(cases, kSourceDir);
}

// Every Western year that has an era, in its four forms, leads to an era
// year that leads back to the same year; the years without an era are
// not found.
TEST(ShippedTables, EveryWesternYearRoundTrips) {
  for (int year = 640; year <= 2090; ++year) {
    const bool hasEra = (year >= 645 && year <= 654) || year == 686 || (year >= 701 && year <= 2087);
    const std::string ascii = std::to_string(year);
    std::string wide;  // ０ to ９ are 82 4F to 82 58
    for (char d : ascii) wide += {'\x82', static_cast<char>(0x4F + (d - '0'))};
    const std::string nen = Cp932("年");
    TResultText era;
    if (!hasEra) {
      for (const std::string& key : {ascii, wide, ascii + nen, wide + nen})
        EXPECT_EQ(LookupYear(key, era, kSourceDir), lsNotFound) << year;
      continue;
    }
    ASSERT_EQ(LookupYear(ascii, era, kSourceDir), lsFound) << year;
    for (const std::string& key : {wide, ascii + nen, wide + nen}) {
      TResultText other;
      ASSERT_EQ(LookupYear(key, other, kSourceDir), lsFound) << year;
      EXPECT_EQ(other.view(), era.view()) << year;
    }
    TResultText back;
    ASSERT_EQ(LookupYear(era.view(), back, kSourceDir), lsFound) << Utf8(std::string(era.view()));
    EXPECT_EQ(back.view(), ascii) << Utf8(std::string(era.view()));
  }
}

// 1331-1392: Western years give the southern court's era; the eras of
// both courts answer from their first to their last year.
TEST(ShippedTables, BothCourts) {
  const LookupCase cases[] = {
      {"1331", "元弘1"}, {"1332", "元弘2"}, {"1333", "元弘3"}, {"1334", "建武1"},
      {"1336", "延元1"}, {"1340", "興国1"}, {"1350", "正平5"}, {"1370", "建徳1"},
      {"1372", "文中1"}, {"1375", "天授1"}, {"1379", "天授5"}, {"1381", "弘和1"},
      {"1384", "元中1"}, {"1390", "元中7"}, {"1391", "元中8"}, {"1392", "明徳3"},
      {"1393", "明徳4"}, {"1394", "応永1"},
      // Used by both courts, for different spans.
      {"元徳3", "1331"}, {"元徳4", "1332"}, {"元徳5", nullptr},
      {"建武3", "1336"}, {"建武5", "1338"}, {"建武6", nullptr},
      // Southern court: first and last years.
      {"元弘1", "1331"}, {"元弘4", "1334"}, {"元弘5", nullptr}, {"延元5", "1340"},
      {"延元6", nullptr}, {"興国7", "1346"}, {"興国8", nullptr}, {"正平25", "1370"},
      {"正平26", nullptr}, {"建徳3", "1372"}, {"建徳4", nullptr}, {"文中4", "1375"},
      {"文中5", nullptr}, {"天授7", "1381"}, {"天授8", nullptr}, {"弘和4", "1384"},
      {"弘和5", nullptr}, {"元中9", "1392"}, {"元中10", nullptr},
      // Northern court: first and last years.
      {"正慶1", "1332"}, {"正慶2", "1333"}, {"正慶3", nullptr}, {"暦応1", "1338"},
      {"暦応5", "1342"}, {"暦応6", nullptr}, {"康永1", "1342"}, {"康永4", "1345"},
      {"康永5", nullptr}, {"貞和1", "1345"}, {"貞和6", "1350"}, {"貞和7", nullptr},
      {"観応1", "1350"}, {"観応3", "1352"}, {"観応4", nullptr}, {"文和1", "1352"},
      {"文和5", "1356"}, {"文和6", nullptr}, {"延文1", "1356"}, {"延文6", "1361"},
      {"延文7", nullptr}, {"康安1", "1361"}, {"康安2", "1362"}, {"康安3", nullptr},
      {"貞治1", "1362"}, {"貞治7", "1368"}, {"貞治8", nullptr}, {"応安1", "1368"},
      {"応安8", "1375"}, {"応安9", nullptr}, {"永和1", "1375"}, {"永和5", "1379"},
      {"永和6", nullptr}, {"康暦1", "1379"}, {"康暦3", "1381"}, {"康暦4", nullptr},
      {"永徳1", "1381"}, {"永徳4", "1384"}, {"永徳5", nullptr}, {"至徳1", "1384"},
      {"至徳4", "1387"}, {"至徳5", nullptr}, {"嘉慶1", "1387"}, {"嘉慶3", "1389"},
      {"嘉慶4", nullptr}, {"康応1", "1389"}, {"康応2", "1390"}, {"康応3", nullptr},
      {"明徳1", "1390"}, {"明徳5", "1394"}, {"明徳6", nullptr},
      // Other forms reach them too.
      {"観応元年", "1350"}, {"貞和六年", "1350"}, {"正平２５年", "1370"}, {"正平二十五", "1370"},
  };
  ExpectLookups(cases, kSourceDir);
}

struct Example {
  const char* input;
  const char* output;
};

template <std::size_t N>
void ExpectConverted(const std::string& option, const Example (&cases)[N]);

// The batch converter answers the examples users try first.
TEST(ShippedTables, ConverterExamples) {
  const Example cases[] = {
      {"天正10", "1582"}, {"応仁元年", "1467"}, {"建久3", "1192"}, {"1192", "建久3"},
      {"１５８２", "天正10"}, {"大化1", "645"}, {"645", "大化1"}, {"白雉1", "650"},
      {"660", "エラー"}, {"天平感宝1", "749"}, {"正平5", "1350"}, {"観応1", "1350"},
      {"1350", "正平5"}, {"元徳4", "1332"}, {"㍻元年", "1989"}, {"H元年", "1989"},
      {"㍻二十二年", "2010"}, {"2010", "平成22"},
      {"令和07年", "2025"}, {"R07", "2025"}, {"Ｈ０２", "1990"}, {"平22", "2010"},
      {"令元年", "2019"}, {"昭和100年", "2025"}, {"平成32年", "2020"}, {"明治百五十年", "2017"},
      {"㍻３３年", "2021"}, {"二〇二五年", "令和7"}, {"一九八九", "平成1"}, {"二○○○年", "平成12"},
      {"西暦1192年", "建久3"}, {"㋿7", "2025"}, {"平成三〇年", "2018"}, {"宝亀12", "エラー"},
      {"平成0年", "エラー"}, {"令和70", "エラー"}, {"2020", "令和2"},
      // Dates, year-months, fiscal years and the last written forms of a year.
      {"1989年1月7日", "昭和64"}, {"1989/1/8", "平成1"}, {"2019-04-30", "平成31"},
      {"R1.5.1", "2019"}, {"平成 22 年", "2010"}, {"H.22", "2010"}, {"令和7年度", "2025"},
      {"二千十年", "平成22"}, {"曆應2", "1339"}, {"1872/12/31", "明治5"}, {"2019/2/29", "エラー"},
  };
  ExpectConverted("", cases);
  const Example whole[] = {
      {"1989年1月7日", "昭和64年1月7日"}, {"R7.4.1", "2025年4月1日"}, {"2019年4月", "平成31年4月"},
      {"2025年度", "令和7年度"}, {"2010", "平成22"}, {"平成 22 年", "2010"}, {"1872/12/31", "明治5年12月2日"},
  };
  ExpectConverted("--dates", whole);
}

// horone-convert's answers, with the option given, for the inputs.
template <std::size_t N>
void ExpectConverted(const std::string& option, const Example (&cases)[N]) {
  std::string command = "\"" + std::string(HORONE_CONVERT) + "\" " + option + " -C \"" + kSourceDir + "\" --";
  std::string expected;
  for (const auto& c : cases) {
    command += std::string(" '") + c.input + "'";
    expected += std::string(c.output) + "\n";
  }
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int rc = ::pclose(pipe);
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0);
  EXPECT_EQ(output, expected);
}

struct TableLine {
  std::string key, value;
};

// Splits a table into key,value lines and checks the plain layout.
std::vector<TableLine> ReadPairs(const char* name) {
  const std::string bytes = testing::ReadBytes(fs::path(kSourceDir) / "db" / name);
  EXPECT_FALSE(bytes.empty()) << name;
  EXPECT_EQ(bytes.find_first_of(std::string("\r\x1a\0", 3)), std::string::npos) << name;
  EXPECT_TRUE(bytes.empty() || bytes.back() == '\n') << name;
  std::vector<TableLine> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = bytes.substr(start, end - start);
    const std::size_t comma = line.find(',');
    EXPECT_TRUE(comma != std::string::npos && comma > 0 && comma + 1 < line.size() &&
                line.find(',', comma + 1) == std::string::npos)
        << name << ": " << Utf8(line);
    if (comma != std::string::npos) lines.push_back({line.substr(0, comma), line.substr(comma + 1)});
    start = end + 1;
  }
  return lines;
}

// Every key is reachable: it selects its own table, fits a year text, is
// given once, comes back from typed text (UTF-8 through the window's and
// the CLI's converter) as the same bytes, and the lookup returns its own
// line's value.
TEST(ShippedTables, EveryKeyFindsItsOwnValue) {
  const struct {
    const char* name;
    TTable table;
  } tables[] = {{"db1", TTable::Western}, {"db2", TTable::Era}};
  std::set<std::string> seen;  // across both tables
  for (const auto& t : tables) {
    const std::vector<TableLine> lines = ReadPairs(t.name);
    for (const TableLine& line : lines) {
      const std::string shown = std::string(t.name) + ": " + Utf8(line.key);
      EXPECT_LE(line.key.size(), kMaxTextBytes) << shown;
      EXPECT_EQ(SelectTable(line.key), t.table) << shown;
      EXPECT_TRUE(seen.insert(line.key).second) << shown << " given twice";
      EXPECT_EQ(EncodeCp932(DecodeCp932(line.key)), line.key) << shown;
      TResultText result;
      ASSERT_EQ(LookupYear(line.key, result, kSourceDir), lsFound) << shown;
      EXPECT_EQ(result.view(), line.value) << shown;
    }
  }
}

}  // namespace
}  // namespace horone
