// horone-convert's input lines, and the answer lines of its batch: the
// answers it remembers, per input and per date shape, as each line alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "AnswerMemo.h"
#include "Batch.h"
#include "Cp932.h"
#include "DateShapes.h"
#include "LineReader.h"
#include "TableDir.h"

namespace horone {
namespace {

std::vector<std::string> Lines(const std::string& input, std::size_t block) {
  TLineReader reader;
  std::vector<std::string> lines;
  std::string_view line;
  for (std::size_t at = 0; at < input.size(); at += block) {
    reader.Add(input.data() + at, std::min(block, input.size() - at));
    while (reader.Next(line)) lines.emplace_back(line);
  }
  reader.End();
  while (reader.Next(line)) lines.emplace_back(line);
  return lines;
}

TEST(LineReader, CutsLinesInAnyBlocks) {
  const std::string x1024(1024, 'x'), x1025(1025, 'x');
  struct {
    const char* name;
    std::string input;
    std::vector<std::string> lines;
  } cases[] = {
      {"lf and crlf", "2010\r\n\nH22\nx", {"2010", "", "H22", "x"}},
      {"one cr dropped", "a\r\r\n\r\n", {"a\r", ""}},
      {"last line without lf", "a\nb\r", {"a", "b"}},
      {"nothing after the last lf", "a\n", {"a"}},
      {"empty input", "", {}},
      {"nul kept", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
      {"bound with cr", x1024 + "\r\n", {x1024}},
      {"over the bound, cr kept out", x1025 + "\r\n", {x1025}},
      {"over the bound", x1025 + "yyyy\nz", {x1025, "z"}},
      {"byte-order mark skipped", "\xEF\xBB\xBF" "2010\n\xEF\xBB\xBF" "H22", {"2010", "\xEF\xBB\xBF" "H22"}},
      {"byte-order mark alone", "\xEF\xBB\xBF\r\nx", {"", "x"}},
  };
  for (const auto& c : cases)
    for (std::size_t block : {std::size_t{1}, std::size_t{3}, std::size_t{4096}})
      EXPECT_EQ(Lines(c.input, block), c.lines) << c.name << ", blocks of " << block;
}

// What the batch writes for the arguments, and its status.
std::string Answers(const std::string& root, const std::vector<std::string_view>& inputs,
                    int& status, bool whole = false) {
  const int fd = ::memfd_create("answers", MFD_CLOEXEC);
  TBatch batch(root, fd);
  batch.AnswerDatesWhole(whole);
  status = batch.ConvertArguments(inputs);
  std::string out(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)), '\0');
  ::pread(fd, out.data(), out.size(), 0);
  ::close(fd);
  return out;
}

TEST(Batch, AnswerLinesAreUtf8) {
  testing::TTableDir dir;
  dir.Write("db1", "2010,\x95\xBD\x90\xAC" "22\n2011,\x80" "1\n");  // 平成22; 0x80 is not code page 932
  dir.Write("db2", "x,y\n");
  int status = -1;
  EXPECT_EQ(Answers(dir.root(), {"2010", "2011", "", "?", "2010"}, status),
            "平成22\n\xEF\xBF\xBD" "1\n\nエラー\n平成22\n");
  EXPECT_EQ(status, exOk);
}

// What the batch writes for the lines of the input.
std::string LineAnswers(const std::string& root, std::string_view input, int& status,
                        bool whole = false) {
  const int fd = ::memfd_create("answers", MFD_CLOEXEC);
  TMemorySource source(input);
  TBatch batch(root, fd);
  batch.AnswerDatesWhole(whole);
  status = batch.ConvertLines(source);
  std::string out(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)), '\0');
  ::pread(fd, out.data(), out.size(), 0);
  ::close(fd);
  return out;
}

// Each run remembers the answers of its own tables, and only those.
TEST(Batch, EachRunAnswersItsOwnTables) {
  testing::TTableDir dir;
  dir.Write("db1", "2010,\x95\xBD\x90\xAC" "22\n");  // 平成22
  dir.Write("db2", "H22,2010\n");
  const std::string input = "2010\nH22\n2010\nx\nH22\n2010\nx\n";
  int status = -1;
  EXPECT_EQ(LineAnswers(dir.root(), input, status),
            "平成22\n2010\n平成22\nエラー\n2010\n平成22\nエラー\n");
  EXPECT_EQ(status, exOk);
  dir.Write("db1", "2010,H22\n");
  dir.Write("db2", "H22,1990\nx,1\n");
  EXPECT_EQ(LineAnswers(dir.root(), input, status), "H22\n1990\nH22\n1\n1990\nH22\n1\n");
  EXPECT_EQ(status, exOk);
}

TEST(DateShapes, CutsTheLineAroundMonthAndDay) {
  struct {
    const char* line;
    std::size_t keyLength;  // 0: not cut
    int month, day;
    int digits;             // month's << 2 | day's
  } cases[] = {
      {"2010/4/1", 5, 4, 1, 1 << 2 | 1},
      {"2010-04-01", 5, 4, 1, 2 << 2 | 2},
      {"H22.12.31", 4, 12, 31, 3 << 2 | 3},
      {"平成22年4月10日", 11, 4, 10, 1 << 2 | 3},
      {"2010年4月", 7, 4, 0, 1 << 2},
      {"2010/4", 5, 4, 0, 1 << 2},
      {"R7/12", 3, 12, 0, 3 << 2},
      {"2010/4/123", 0, 0, 0, 0},   // three digits
      {"2010/4/0", 0, 0, 0, 0},     // day 0
      {"2010/4-1", 7, 1, 0, 1 << 2},  // two kinds of separator: a year-month's shape at most
      {"2010/4/1(木)", 0, 0, 0, 0},
      {"2010年4月一日", 0, 0, 0, 0},
      {"2010年４月", 0, 0, 0, 0},
      {"4月1日", 0, 0, 0, 0},        // no year part
      {"/4/1", 3, 1, 0, 1 << 2},
      {"2010", 0, 0, 0, 0},
      {"", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    TDateShape shape;
    const bool cut = TDateShapes::Cut(c.line, shape);
    EXPECT_EQ(cut, c.keyLength != 0) << c.line;
    if (!cut || c.keyLength == 0) continue;
    EXPECT_EQ(shape.keyLength, c.keyLength) << c.line;
    EXPECT_EQ(shape.month, c.month) << c.line;
    EXPECT_EQ(shape.day, c.day) << c.line;
    EXPECT_EQ(shape.digits, c.digits) << c.line;
  }
}

std::string ShippedTable(const char* name) {
  return testing::ReadBytes(std::filesystem::path(HORONE_SOURCE_DIR) / "db" / name);
}

// The lines, shuffled, answered in one batch as each alone, with and
// without --dates.
void ExpectShuffledLinesAnswerAsAlone(const std::string& root, std::vector<std::string> lines,
                                      unsigned seed);

// Dates of shapes around every era change from 1873 on, every month and
// day number (0-13, 0-32, with and without a leading zero), in an order
// that starts each shape anywhere: a batch answers each line as the same
// line answered alone. On the shipped tables, and with era days of their
// own that change eras within a month and away from the tables' years.
void AnswerAsEachLineAlone(const std::string& root) {
  SCOPED_TRACE(root);
  std::vector<std::string> lines;
  const char* const westerns[] = {"1872", "1873", "1874", "1912", "1926", "1927", "1988",
                                  "1989", "2016", "2019", "2020", "2087", "2088"};
  const char* const eras[] = {"明治5",  "明治6",  "明治45", "大正1", "大正15", "昭和1", "昭和64",
                              "昭和65", "平成1", "平成31", "令和1",  "令和元", "H31",  "R7"};
  for (int month = 0; month <= 13; ++month) {
    for (int day = 0; day <= 32; ++day) {
      for (const bool zero : {false, true}) {
        char m[4], d[4];
        std::snprintf(m, sizeof m, zero ? "%02d" : "%d", month);
        std::snprintf(d, sizeof d, zero ? "%02d" : "%d", day);
        for (const char* year : westerns) {
          for (const char* sep : {"/", "-", "."})
            lines.push_back(std::string(year) + sep + m + sep + d);
          lines.push_back(std::string(year) + "年" + m + "月" + d + "日");
          if (day == 0) lines.push_back(std::string(year) + "年" + m + "月");
          if (day == 0) lines.push_back(std::string(year) + "/" + m);
        }
        for (const char* year : eras) {
          lines.push_back(std::string(year) + "年" + m + "月" + d + "日");
          lines.push_back(std::string(year) + "." + m + "." + d);
          if (day == 0) lines.push_back(std::string(year) + "年" + m + "月");
        }
      }
    }
  }
  ExpectShuffledLinesAnswerAsAlone(root, lines, 7);
}

void ExpectShuffledLinesAnswerAsAlone(const std::string& root, std::vector<std::string> lines,
                                      unsigned seed) {
  std::mt19937 random(seed);
  std::shuffle(lines.begin(), lines.end(), random);
  std::string input;
  std::vector<std::string_view> inputs;
  for (const std::string& line : lines) {
    input += line + "\n";
    inputs.push_back(line);
  }
  for (const bool whole : {false, true}) {
    int status = -1, alone = -1;
    const std::string batch = LineAnswers(root, input, status, whole);
    const std::string each = Answers(root, inputs, alone, whole);
    ASSERT_EQ(status, exOk);
    ASSERT_EQ(alone, exOk);
    // Line by line, for a readable failure.
    std::istringstream a(batch), b(each);
    std::string x, y;
    for (const std::string& line : lines) {
      std::getline(a, x);
      std::getline(b, y);
      ASSERT_EQ(x, y) << line << (whole ? " (--dates)" : "");
    }
    EXPECT_EQ(batch, each);
  }
}

TEST(DateShapes, AnswerAsEachLineAlone) {
  testing::TTableDir moved;
  std::string days = ShippedTable("db3");
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"19890108", "19890120"},
                                 {"20190501", "20190515"}, {"19120730", "19121001"}})
    days.replace(days.find(from), from.size(), to);
  for (const char* name : {"db1", "db2", "db4"}) moved.Write(name, ShippedTable(name));
  moved.Write("db3", days);
  for (const std::string& root : {std::string(HORONE_SOURCE_DIR), moved.root()})
    AnswerAsEachLineAlone(root);
}

// A column of dates that repeat, in shapes that span era changes: their
// repeats, answered by the memo once a shape has answered them, answer as
// the lines alone, with and without --dates.
TEST(DateShapes, RepeatedDatesAnswerAsAlone) {
  std::vector<std::string> lines;
  for (int day = 1; day <= 31; ++day) {
    const std::string d = std::to_string(day);
    for (const std::string& line :
         {"2019/4/" + d, "2019-05-" + std::string(day < 10 ? "0" : "") + d, "平成31年4月" + d + "日",
          "令和1年5月" + d + "日", "1989/1/" + d, "昭和64年1月" + d + "日", "H31.4." + d,
          "2019年" + std::to_string(1 + day % 12) + "月"})
      for (int repeat = 0; repeat < 4; ++repeat) lines.push_back(line);
  }
  ExpectShuffledLinesAnswerAsAlone(HORONE_SOURCE_DIR, lines, 13);
}

// Shapes whose keys differ only past their eighth byte (西暦2010年 and
// 西暦2011年: the digits after 西暦20), many of them sharing their entries'
// probes, each answer its own year.
TEST(DateShapes, KeysAlikeInTheirFirstBytesAreToldApart) {
  std::vector<std::string> lines;
  for (int year = 1873; year <= 2087; ++year)
    for (const char* day : {"4月1日", "5月2日", "12月31日", "7月"})
      lines.push_back("西暦" + std::to_string(year) + "年" + day);
  ExpectShuffledLinesAnswerAsAlone(HORONE_SOURCE_DIR, lines, 3);
}

// A batch large enough for the memo to look its slots up sixteen lines at
// a time answers each line as the line answered alone: every key of the
// shipped tables, texts found nowhere, a line across two input blocks and
// CR LF ends, each twice or more, shuffled.
TEST(Batch, LinesInGroupsAnswerAsEachAlone) {
  TCp932 cp932;
  std::vector<std::string> lines;
  for (const char* name : {"db1", "db2"}) {
    const std::string table = ShippedTable(name);
    for (std::size_t at = 0; at < table.size();) {
      const std::size_t end = table.find('\n', at);
      const std::string_view row(table.data() + at, (end == std::string::npos ? table.size() : end) - at);
      std::string key;
      cp932.Decode(row.substr(0, row.find(',')), key);
      for (int copy = 0; copy < 2; ++copy) lines.push_back(key);
      at = end == std::string::npos ? table.size() : end + 1;
    }
  }
  for (int i = 0; i < 20000; ++i) lines.push_back("x" + std::to_string(i % 15000));
  lines.push_back(std::string(70000, '2'));  // longer than an input block
  for (int i = 0; i < 50; ++i) lines.push_back("平成22\r");
  std::mt19937 random(11);
  std::shuffle(lines.begin(), lines.end(), random);
  ASSERT_GT(lines.size(), 4 * TAnswerMemo::kOutgrowsCache);
  std::string input;
  std::vector<std::string_view> inputs;
  for (const std::string& line : lines) {
    input += line + "\n";
    // Alone, without the CR that ends the line.
    inputs.emplace_back(line.data(), line.size() - (!line.empty() && line.back() == '\r'));
  }
  int status = -1, alone = -1;
  const std::string batch = LineAnswers(HORONE_SOURCE_DIR, input, status);
  const std::string each = Answers(HORONE_SOURCE_DIR, inputs, alone);
  ASSERT_EQ(status, exOk);
  ASSERT_EQ(alone, exOk);
  std::istringstream a(batch), b(each);
  std::string x, y;
  for (const std::string_view line : inputs) {
    std::getline(a, x);
    std::getline(b, y);
    ASSERT_EQ(x, y) << line.substr(0, 40);
  }
  EXPECT_EQ(batch, each);
}

// Each run answers the dates of a shape by its own tables.
TEST(DateShapes, EachRunAnswersItsOwnTables) {
  testing::TTableDir dir;
  for (const char* name : {"db2", "db3", "db4"}) dir.Write(name, ShippedTable(name));
  const std::string input = "2010/4/1\n2010/4/2\n2010/5/3\n";
  int status = -1;
  dir.Write("db1", "2010,\x95\xBD\x90\xAC" "22\n");  // 平成22
  EXPECT_EQ(LineAnswers(dir.root(), input, status), "平成22\n平成22\n平成22\n");
  dir.Write("db1", "2010,\x95\xBD\x90\xAC" "99\n");  // 平成99
  EXPECT_EQ(LineAnswers(dir.root(), input, status), "平成99\n平成99\n平成99\n");
  EXPECT_EQ(LineAnswers(dir.root(), input, status, true),
            "平成99年4月1日\n平成99年4月2日\n平成99年5月3日\n");
}

// A table holding a date as written answers it, before and after others of
// its shape; dates of that separator are then each read.
TEST(DateShapes, TableKeysHoldingTheSeparatorAnswerAsWritten) {
  testing::TTableDir dir;
  dir.Write("db1", ShippedTable("db1") + "2010/4/2,X1\n");
  for (const char* name : {"db2", "db3", "db4"}) dir.Write(name, ShippedTable(name));
  int status = -1;
  EXPECT_EQ(LineAnswers(dir.root(), "2010/4/1\n2010/4/2\n2010/4/3\n2010-4-2\n2010/4/2\n", status),
            "平成22\nX1\n平成22\n平成22\nX1\n");
  EXPECT_EQ(status, exOk);
}

// Full, the shapes are forgotten all at once: memory stays bounded, and
// what was kept last is found.
TEST(DateShapes, RememberWithinTheirBounds) {
  TDateShapes shapes;
  TReading reading;
  reading.form = rfDate;
  reading.year.Assign("2010");
  reading.month = 4;
  reading.day = 1;
  reading.sameFrom = DayNumber({2010, 1, 1});
  reading.sameTo = DayNumber({2010, 12, 31});
  std::string last;
  TDateShape shape;
  for (std::size_t i = 0; i < 3 * TDateShapes::kMaxShapes; ++i) {
    last = "k" + std::to_string(i) + "/4/1";
    ASSERT_TRUE(TDateShapes::Cut(last, shape));
    shapes.Remember(shape, reading, "2010\n", {});
    ASSERT_LE(shapes.size(), TDateShapes::kMaxShapes);
  }
  // The last shape read with a two-digit day too.
  reading.day = 10;
  ASSERT_TRUE(TDateShapes::Cut("k49151/4/10", shape));
  shapes.Remember(shape, reading, "2010\n", {});
  for (const char* known : {"k49151/9/8", "k49151/2/28", "k49151/9/30"}) {
    ASSERT_TRUE(TDateShapes::Cut(known, shape));
    const TDateShapes::TAnswer* answer = shapes.Find(shape);
    ASSERT_NE(answer, nullptr) << known;
    EXPECT_EQ(answer->line, "2010\n");
  }
  // Forgotten, not a day of the span's year, digits not read yet.
  for (const char* unknown : {"k0/4/1", "k49151/2/30", "k49151/13/1", "k49151/04/1", "k49151/12/31/"}) {
    if (!TDateShapes::Cut(unknown, shape)) continue;
    EXPECT_EQ(shapes.Find(shape), nullptr) << unknown;
  }
}

// A whole answer is given again for every month and day of its span (in
// digits as those read), its texts after the numbers as read; one whose
// texts after the month or the day are too long for their cells is not
// given whole.
TEST(DateShapes, WholeAnswersForEveryMonthAndDay) {
  TReading reading;
  reading.year.Assign("H22");
  reading.month = 4;
  reading.sameFrom = DayNumber({2010, 1, 1});
  reading.sameTo = DayNumber({2010, 12, 31});
  const auto whole = [](const TDateShapes::TAnswer& answer, const TDateShape& shape) {
    std::string line(answer.beforeMonth);
    line += TDateShapes::TAnswer::Cell(answer.months, shape.month);
    if (shape.day != 0) line += TDateShapes::TAnswer::Cell(answer.days, shape.day);
    return line;
  };
  struct TCase {
    const char* read;
    std::string line;
    int day;
    std::vector<std::pair<const char*, const char*>> others;  // line -> whole answer
  };
  const std::string longDay = "日" + std::string(TDateShapes::kCell, '!') + "\n";
  const TCase cases[] = {
      {"2010/4/10", "H22年4月10日\n", 10, {{"2010/9/30", "H22年9月30日\n"}, {"2010/1/15", "H22年1月15日\n"}}},
      {"2010/4", "H22年4月\n", 0, {{"2010/9", "H22年9月\n"}, {"2010/1", "H22年1月\n"}}},
      {"2010/4/10", "H22(4)<10>\n", 10, {{"2010/9/28", "H22(9)<28>\n"}}},
      {"2010/4/10", "H22年4月10" + longDay, 10, {}},
  };
  for (const TCase& c : cases) {
    TDateShapes shapes;
    reading.form = c.day == 0 ? rfYearMonth : rfDate;
    reading.day = c.day == 0 ? 1 : c.day;
    TDateShape shape;
    ASSERT_TRUE(TDateShapes::Cut(c.read, shape));
    shapes.Remember(shape, reading, "2010\n", c.line);
    const TDateShapes::TAnswer* answer = shapes.Find(shape);
    ASSERT_NE(answer, nullptr) << c.read;
    EXPECT_EQ(answer->line, "2010\n");
    if (c.others.empty()) {
      EXPECT_EQ(answer->months, nullptr) << c.line;
      continue;
    }
    ASSERT_NE(answer->months, nullptr) << c.line;
    EXPECT_EQ(whole(*answer, shape), c.line);
    for (const auto& [other, expected] : c.others) {
      ASSERT_TRUE(TDateShapes::Cut(other, shape));
      const TDateShapes::TAnswer* found = shapes.Find(shape);
      ASSERT_NE(found, nullptr) << other;
      EXPECT_EQ(whole(*found, shape), expected) << other;
    }
  }
}

TEST(AnswerMemo, RemembersWithinItsBounds) {
  TAnswerMemo memo;
  std::string_view line;
  EXPECT_FALSE(memo.Find("2010", line));
  memo.Remember("2010", "平成22\n");
  memo.Remember("201", "x\n");
  memo.Remember(std::string(TAnswerMemo::kMaxInputBytes + 1, '2'), "long\n");
  ASSERT_TRUE(memo.Find("2010", line));
  EXPECT_EQ(line, "平成22\n");
  ASSERT_TRUE(memo.Find("201", line));
  EXPECT_EQ(line, "x\n");
  EXPECT_FALSE(memo.Find("20100", line));
  EXPECT_FALSE(memo.Find(std::string(TAnswerMemo::kMaxInputBytes + 1, '2'), line));
  // Full, it forgets everything and starts again: memory stays bounded.
  std::string last;
  for (std::size_t i = 0, before = memo.size(); memo.size() >= before; ++i) {
    ASSERT_LT(i, 2 * TAnswerMemo::kMaxEntries);
    before = memo.size();
    last = "k" + std::to_string(i);
    memo.Remember(last, last + "\n");
    ASSERT_LE(memo.size(), TAnswerMemo::kMaxEntries);
  }
  EXPECT_FALSE(memo.Find("2010", line));
  ASSERT_TRUE(memo.Find(last, line));
  EXPECT_EQ(line, last + "\n");
}

// A line looked up with the bytes after it read (its block's padding) is
// found as the same text alone, whatever those bytes are, and only as it.
TEST(AnswerMemo, PaddedLookupsAnswerAsPlainOnes) {
  TAnswerMemo memo;
  std::mt19937 random(5);
  std::string_view line;
  for (std::size_t n = 0; n <= 20; ++n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('a' + random() % 26);
    const auto padded = [&](std::string_view t, char fill) { return std::string(t) + std::string(kPaddedBytes, fill); };
    const std::string first = padded(text, 'x'), second = padded(text, 'y');
    const std::string_view a(first.data(), n), b(second.data(), n);
    EXPECT_EQ(TAnswerMemo::Hash(text), TAnswerMemo::HashOfPadded(a)) << n;
    EXPECT_EQ(TAnswerMemo::HashOfPadded(a), TAnswerMemo::HashOfPadded(b)) << n;
    memo.Remember(text, "line" + std::to_string(n) + "\n");
    ASSERT_TRUE(memo.FindPadded(b, line)) << n;
    EXPECT_EQ(line, "line" + std::to_string(n) + "\n");
    ASSERT_TRUE(memo.FindPadded(b, TAnswerMemo::HashOfPadded(b), line)) << n;
    if (n == 0) continue;
    std::string other = first;
    other[n - 1] = other[n - 1] == 'z' ? 'a' : 'z';  // the last byte differs
    EXPECT_FALSE(memo.FindPadded(std::string_view(other.data(), n), line)) << n;
    EXPECT_FALSE(memo.FindPadded(std::string_view(first.data(), n - 1), line) &&
                 line == "line" + std::to_string(n) + "\n")
        << n;
  }
}

// Two texts of one length that share their first slot and their hash's
// tag, found among random ones, differing only past their eighth byte:
// remembering one, the other is not found.
TEST(AnswerMemo, TextsSharingASlotAreToldApart) {
  std::mt19937 random(11);
  const auto slotAndTag = [](std::uint64_t h) {
    return (h & (TAnswerMemo::kSlots - 1)) | (h >> 48) << 32;
  };
  std::unordered_map<std::uint64_t, std::string> seen;
  std::string a, b;
  for (int i = 0; i < (1 << 20) && a.empty(); ++i) {
    std::string text = "平成22";  // eight bytes, then four random ones
    for (int j = 0; j < 4; ++j) text += static_cast<char>('a' + random() % 26);
    const auto [at, added] = seen.try_emplace(slotAndTag(TAnswerMemo::Hash(text)), text);
    if (!added && at->second != text) a = at->second, b = text;
  }
  ASSERT_FALSE(a.empty()) << "no two texts share a slot and tag";
  TAnswerMemo memo;
  memo.Remember(a, "a\n");
  const std::string padded = b + std::string(kPaddedBytes, '\0');
  std::string_view line;
  EXPECT_FALSE(memo.FindPadded(std::string_view(padded.data(), b.size()), line)) << a << " " << b;
  EXPECT_FALSE(memo.Find(b, line));
  ASSERT_TRUE(memo.Find(a, line));
  EXPECT_EQ(line, "a\n");
}

// Inputs that seldom repeat: after a window with fewer than a third found
// it rests (finds and keeps nothing), then starts again empty.
TEST(AnswerMemo, RestsWhereInputsSeldomRepeat) {
  TAnswerMemo memo;
  std::string_view line;
  memo.Remember("2010", "平成22\n");
  for (std::size_t i = 0; i + 1 < TAnswerMemo::kWindow; ++i) {
    const std::string input = "d" + std::to_string(i);
    ASSERT_FALSE(memo.Find(input, line));
    memo.Remember(input, "x\n");
  }
  EXPECT_FALSE(memo.resting());
  EXPECT_TRUE(memo.Find("d0", line));  // the window ends with it, one found
  EXPECT_TRUE(memo.resting());
  memo.Remember("2011", "平成23\n");
  for (std::size_t i = 0; i + 1 < TAnswerMemo::kRest; ++i) ASSERT_FALSE(memo.Find("2010", line));
  EXPECT_FALSE(memo.Find("2010", line));
  EXPECT_FALSE(memo.resting());
  EXPECT_FALSE(memo.Find("2011", line));
  memo.Remember("2010", "平成22\n");
  ASSERT_TRUE(memo.Find("2010", line));
  EXPECT_EQ(line, "平成22\n");
}

}  // namespace
}  // namespace horone
