// Checks of the shipped conversion tables db/db1 and db/db2 and of the
// generator that makes them from tools/eras.txt.

#include "Lookup.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/wait.h>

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

std::string Cp932(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "no CP932 converter";
    return {};
  }
  std::string in = utf8, out(utf8.size() * 2 + 4, '\0');
  char* inp = in.data();
  char* outp = out.data();
  std::size_t inLeft = in.size(), outLeft = out.size();
  const std::size_t rc = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  EXPECT_NE(rc, static_cast<std::size_t>(-1)) << "not in CP932: " << utf8;
  out.resize(out.size() - outLeft);
  return out;
}

std::string Utf8(const std::string& cp932) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  std::string in = cp932, out(cp932.size() * 2 + 4, '\0');
  char* inp = in.data();
  char* outp = out.data();
  std::size_t inLeft = in.size(), outLeft = out.size();
  iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the generator; stderr goes to `errors`. True on exit status 0.
bool Generate(const fs::path& eras, const fs::path& outDir, const fs::path& errors) {
  const std::string command = "\"" + kGenerator + "\" \"" + eras.string() + "\" \"" +
                              outDir.string() + "\" 2>\"" + errors.string() + "\"";
  const int rc = std::system(command.c_str());
  return rc != -1 && WIFEXITED(rc) && WEXITSTATUS(rc) == 0;
}

// --- the generator -------------------------------------------------------

TEST(Generator, ReproducesShippedTables) {
  TTableDir dir;
  ASSERT_TRUE(Generate(kSourceDir + "/tools/eras.txt", dir.path() / "db", dir.path() / "err"))
      << ReadFile(dir.path() / "err");
  for (const char* name : {"db1", "db2"}) {
    const std::string shipped = ReadFile(fs::path(kSourceDir) / "db" / name);
    ASSERT_FALSE(shipped.empty()) << name;
    EXPECT_TRUE(ReadFile(dir.path() / "db" / name) == shipped)
        << name << " differs from a fresh run of the generator";
  }
}

// A key of exactly 19 bytes is written and can be looked up.
TEST(Generator, WritesKeysUpTo19Bytes) {
  TTableDir dir;
  const fs::path eras = dir.path() / "eras.txt";
  // X + seven kanji = 15 bytes; "X一二三四五六七１年" is 19.
  std::ofstream(eras) << "X一二三四五六七 1700\nend 1700\n";
  ASSERT_TRUE(Generate(eras, dir.path() / "db", dir.path() / "err"))
      << ReadFile(dir.path() / "err");
  TResultText result;
  const std::string key = Cp932("X一二三四五六七１年");
  ASSERT_EQ(key.size(), 19u);
  ASSERT_EQ(LookupYear(key, result, dir.root()), lsFound);
  EXPECT_EQ(result.view(), "1700");
  ASSERT_EQ(LookupYear("1700", result, dir.root()), lsFound);
  EXPECT_EQ(Utf8(std::string(result.view())), "X一二三四五六七1");
}

struct BadEras {
  const char* what;
  const char* eras;     // UTF-8 era list
  const char* message;  // expected in the generator's complaint
};

TEST(Generator, RefusesBadEraListsAndWritesNothing) {
  const BadEras cases[] = {
      {"20-byte key", "XX一二三四五六七 1700\nend 1700\n", "1 to 19 bytes"},
      {"same first year twice", "甲 1700\n乙 1700\nend 1701\n", "increase"},
      {"years going back", "甲 1700\n乙 1690\nend 1701\n", "increase"},
      {"old form equal to another era's name", "甲 1700 old=乙\n乙 1701\nend 1702\n",
       "duplicate key"},
      {"initial used twice", "甲 1700 initial=K\n乙 1701 initial=K\nend 1702\n",
       "duplicate key"},
      {"character outside code page 932", "令和 2019 squared=㋿\nend 2020\n", "code page 932"},
      {"comma in a name", "甲,乙 1700\nend 1701\n", "comma"},
      {"era of more than 99 years", "甲 1600\nend 1700\n", "99"},
      {"no end line", "甲 1700\n", "end"},
      {"lowercase initial", "甲 1700 initial=k\nend 1701\n", "attribute"},
  };
  for (const BadEras& c : cases) {
    TTableDir dir;
    const fs::path eras = dir.path() / "eras.txt";
    std::ofstream(eras) << c.eras;
    EXPECT_FALSE(Generate(eras, dir.path() / "db", dir.path() / "err")) << c.what;
    EXPECT_NE(ReadFile(dir.path() / "err").find(c.message), std::string::npos)
        << c.what << ": " << ReadFile(dir.path() / "err");
    EXPECT_FALSE(fs::exists(dir.path() / "db" / "db1")) << c.what;
    EXPECT_FALSE(fs::exists(dir.path() / "db" / "db2")) << c.what;
  }
}

// --- the shipped tables --------------------------------------------------

struct LookupCase {
  const char* input;     // UTF-8
  const char* expected;  // UTF-8; nullptr: not found
};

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
      // Outside the tables.
      {"1595", nullptr}, {"2088", nullptr}, {"１５９５", nullptr}, {"平成32", nullptr},
      {"昭和65", nullptr}, {"令和70", nullptr}, {"慶長0", nullptr}, {"H0", nullptr},
      {"平成 22", nullptr}, {"平成022", nullptr}, {"", nullptr},
  };
  for (const LookupCase& c : cases) {
    TResultText result;
    const TLookupStatus status = LookupYear(Cp932(c.input), result, kSourceDir);
    if (c.expected == nullptr) {
      EXPECT_EQ(status, lsNotFound) << c.input;
    } else {
      ASSERT_EQ(status, lsFound) << c.input;
      EXPECT_EQ(Utf8(std::string(result.view())), c.expected) << c.input;
    }
  }
}

// Every Western year, in both digit widths, leads to an era year that
// leads back to the same year.
TEST(ShippedTables, EveryWesternYearRoundTrips) {
  for (int year = 1596; year <= 2087; ++year) {
    const std::string ascii = std::to_string(year);
    std::string wide;  // ０ to ９ are 82 4F to 82 58
    for (char d : ascii) wide += {'\x82', static_cast<char>(0x4F + (d - '0'))};
    TResultText era, wideEra, back;
    ASSERT_EQ(LookupYear(ascii, era, kSourceDir), lsFound) << year;
    ASSERT_EQ(LookupYear(wide, wideEra, kSourceDir), lsFound) << year;
    EXPECT_EQ(wideEra.view(), era.view()) << year;
    ASSERT_EQ(LookupYear(era.view(), back, kSourceDir), lsFound) << Utf8(std::string(era.view()));
    EXPECT_EQ(back.view(), ascii) << Utf8(std::string(era.view()));
  }
}

struct TableLine {
  std::string key, value;
};

// Splits a table into key,value lines and checks the plain layout.
std::vector<TableLine> ReadPairs(const char* name) {
  const std::string bytes = ReadFile(fs::path(kSourceDir) / "db" / name);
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
// given once, and the lookup returns its own line's value.
TEST(ShippedTables, EveryKeyFindsItsOwnValue) {
  const struct {
    const char* name;
    TTable table;
  } tables[] = {{"db1", tbWestern}, {"db2", tbEra}};
  for (const auto& t : tables) {
    const std::vector<TableLine> lines = ReadPairs(t.name);
    std::set<std::string> seen;
    for (const TableLine& line : lines) {
      const std::string shown = std::string(t.name) + ": " + Utf8(line.key);
      EXPECT_LE(line.key.size(), kMaxTextBytes) << shown;
      EXPECT_EQ(SelectTable(line.key), t.table) << shown;
      EXPECT_TRUE(seen.insert(line.key).second) << shown << " given twice";
      TResultText result;
      ASSERT_EQ(LookupYear(line.key, result, kSourceDir), lsFound) << shown;
      EXPECT_EQ(result.view(), line.value) << shown;
    }
  }
}

}  // namespace
}  // namespace horone
