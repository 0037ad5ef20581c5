// Bad input to the lookup and the Convert command: folders for tables, a
// table replaced during a run, huge lines, NUL bytes, Ctrl+Z, values without
// digits, huge inputs. Each case checks the outcome and that the table
// folder is left exactly as it was (same entries, bytes and modification
// times).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "Convert.h"
#include "Lookup.h"
#include "TableDir.h"

namespace horone {
namespace {

namespace fs = std::filesystem;
using testing::TTableDir;
using namespace std::string_literals;

const std::string kError(kErrorMark);
const std::string kHeisei = "\x95\xBD\x90\xAC";  // 平成
const std::size_t kMiB = std::size_t{1} << 20;

// Every entry of the folder holding db/: kind, bytes and modification time.
struct TEntry {
  bool folder;
  std::string bytes;
  fs::file_time_type mtime;
  bool operator==(const TEntry&) const = default;
};

std::map<std::string, TEntry> Snapshot(const TTableDir& dir) {
  std::map<std::string, TEntry> entries;
  for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
    TEntry entry{e.is_directory(), {}, e.last_write_time()};
    if (!entry.folder) {
      std::ifstream in(e.path(), std::ios::binary);
      entry.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    entries[fs::relative(e.path(), dir.path()).string()] = entry;
  }
  return entries;
}

// What the ten result fields show at the end of a run, and the messages.
class TRows : public TRowOperations {
 public:
  std::array<std::string, kRowCount> inputs;
  std::array<std::string, kRowCount> texts;
  std::array<bool, kRowCount> shown{};
  int messages = 0;
  std::function<void(int row, std::string_view text)> onText;

  std::string ReadInput(int row) override { return inputs[row - 1]; }
  void SetResultColor(int row, TResultColor color) override {
    shown[row - 1] = color == rcShown;
  }
  void SetResultText(int row, std::string_view text) override {
    texts[row - 1] = text;
    if (onText) onText(row, text);
  }
  void ShowTableMissing(std::string_view, std::string_view) override { ++messages; }

  // "" for a blank field, otherwise what it shows.
  std::string Field(int row) const {
    EXPECT_EQ(shown[row - 1], !texts[row - 1].empty()) << "row " << row;
    return texts[row - 1];
  }
};

struct BadTableCase {
  const char* name;
  std::string table;  // db1 for Western year texts, db2 otherwise
  std::string year;
  TLookupStatus status;
  std::string result;
};

void PrintTo(const BadTableCase& c, std::ostream* os) { *os << c.name; }

// A line of 1 MiB of `fill` with `text` written at `at`.
std::string MiBLine(char fill, std::size_t at = 0, const std::string& text = "") {
  std::string line(kMiB, fill);
  line.replace(at, text.size(), text);
  return line;
}

class BadTable : public ::testing::TestWithParam<BadTableCase> {};

TEST_P(BadTable, LookupAndConvertKeepTheRules) {
  const BadTableCase& c = GetParam();
  TTableDir dir;
  const bool western = SelectTable(c.year) == TTable::Western;
  dir.Write(western ? "db1" : "db2", c.table);
  dir.Write(western ? "db2" : "db1", "other,1\n");
  const auto before = Snapshot(dir);

  TResultText r;
  EXPECT_EQ(LookupYear(c.year, r, dir.root()), c.status);
  if (c.status == lsFound) {
    EXPECT_EQ(r.view(), c.result);
  }

  TRows rows;
  rows.inputs.fill(c.year);
  ConvertRows(rows, dir.root());
  EXPECT_EQ(rows.messages, 0);
  for (int row = 1; row <= kRowCount; ++row)
    EXPECT_EQ(rows.Field(row), c.status == lsFound ? c.result : kError) << "row " << row;
  EXPECT_TRUE(Snapshot(dir) == before) << "tables changed";
}

const std::size_t kPiece = kMaxPieceBytes;

INSTANTIATE_TEST_SUITE_P(
    Sweep, BadTable,
    ::testing::Values(
        // A line of 1 MiB arrives as pieces of 20479 bytes.
        BadTableCase{"MiBLineThenKey", MiBLine('x') + "\n2010,H22\n", "2010", lsFound, "H22"},
        BadTableCase{"KeyAtPieceStartInMiBLine", MiBLine('x', 30 * kPiece, "2010,H22,"),
                     "2010", lsFound, "H22"},
        BadTableCase{"KeySplitByPieceInMiBLine",
                     MiBLine('x', 30 * kPiece - 2, "2010,H22,") + "\n", "2010", lsNotFound,
                     ""},
        BadTableCase{"ValueAfterPieceEndInMiBLine",
                     MiBLine('x', 30 * kPiece - 5, ",2010,H22,") + "\n", "2010", lsNotFound,
                     ""},
        BadTableCase{"MiBOfCommas", MiBLine(',') + "2010,,,H22\n", "2010", lsFound, "H22"},
        BadTableCase{"MiBLineOfCrLf", MiBLine('\r') + "\r\n2010,H22\r\n", "2010", lsFound,
                     "H22"},
        BadTableCase{"MiBLineEndsInKey", MiBLine('x', kMiB - 5, ",2010"), "2010", lsNotFound,
                     ""},
        // NUL ends the visible part of its line (or piece).
        BadTableCase{"MiBOfNul", MiBLine('\0') + "\n2010,H22\n", "2010", lsFound, "H22"},
        BadTableCase{"OnlyNul", std::string(3 * kPiece, '\0'), "2010", lsNotFound, ""},
        BadTableCase{"NulBeforeValue", "2010\0,H22\n2010,H23\n"s, "2010", lsNotFound, ""},
        BadTableCase{"NulInsideKey", "20\0" "10,H22\n2010,H23\n"s, "2010", lsFound, "H23"},
        BadTableCase{"NulEndsPieceOnly", MiBLine('\0', 2 * kPiece, "2010,H22,"), "2010",
                     lsFound, "H22"},
        // Ctrl+Z ends the data.
        BadTableCase{"OnlyCtrlZ", "\x1A", "2010", lsNotFound, ""},
        BadTableCase{"CtrlZBeforeKey", "\x1A" "2010,H22\n", "2010", lsNotFound, ""},
        BadTableCase{"MiBOfCtrlZ", MiBLine('\x1A') + "2010,H22\n", "2010", lsNotFound, ""},
        BadTableCase{"CtrlZInsideValue", "2010,H2\x1A" "2\n", "2010", lsFound, "H2"},
        BadTableCase{"CtrlZAfterMiBLine", MiBLine('x') + "\n2010,H22\x1A\n", "2010", lsFound,
                     "H22"},
        // Values without an ASCII digit: the first match decides.
        BadTableCase{"ValueWithoutDigit", "2010," + kHeisei + "\n2010,H22\n", "2010",
                     lsNotFound, ""},
        BadTableCase{"ValueWithWideDigits", "2010," + kHeisei + "\x82\x51\x82\x51\n", "2010",
                     lsNotFound, ""},
        BadTableCase{"ValueOfMiB", "2010," + MiBLine('y') + "\n", "2010", lsNotFound, ""},
        BadTableCase{"EraValueWithoutDigit", kHeisei + "22,xyz\n", kHeisei + "22", lsNotFound,
                     ""}),
    [](const ::testing::TestParamInfo<BadTableCase>& info) { return info.param.name; });

TEST(Sweep, TableThatIsAFolder) {
  TTableDir dir;
  fs::create_directories(dir.path() / "db" / "db1");
  std::ofstream(dir.path() / "db" / "db1" / "inside") << "2010,H22\n";
  dir.Write("db2", kHeisei + "22,2010\n");
  const auto before = Snapshot(dir);

  TResultText r;
  EXPECT_EQ(LookupYear("2010", r, dir.root()), lsTableMissing);
  TRows rows;
  rows.inputs = {kHeisei + "22", "2010", kHeisei + "22"};
  ConvertRows(rows, dir.root());
  EXPECT_EQ(rows.messages, 1);
  EXPECT_EQ(rows.Field(1), "2010");
  for (int row = 2; row <= kRowCount; ++row) EXPECT_EQ(rows.Field(row), "") << row;
  EXPECT_TRUE(Snapshot(dir) == before) << "tables changed";

  // Both tables folders: the empty rows already stop at row 1.
  dir.Remove("db2");
  fs::create_directory(dir.path() / "db" / "db2");
  const auto folders = Snapshot(dir);
  EXPECT_EQ(LookupYear("", r, dir.root()), lsTableMissing);
  TRows empty;
  ConvertRows(empty, dir.root());
  EXPECT_EQ(empty.messages, 1);
  for (int row = 1; row <= kRowCount; ++row) EXPECT_EQ(empty.Field(row), "") << row;
  EXPECT_TRUE(Snapshot(dir) == folders) << "tables changed";
}

// Each row opens the table afresh: a table changed while row k shows its
// result is what row k+1 reads.
struct ReplaceCase {
  const char* name;
  std::function<void(const TTableDir&)> replace;
  std::string later;  // what rows 4 to 10 show; "" with the message
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class ReplacedTable : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplacedTable, NextRowSeesTheNewTable) {
  const ReplaceCase& c = GetParam();
  TTableDir dir;
  dir.Write("db1", "2010,H22\n");
  dir.Write("db2", "x,1\n");
  TRows rows;
  rows.inputs.fill("2010");
  int replaced = 0;
  rows.onText = [&](int row, std::string_view text) {
    if (row == 3 && !text.empty()) {
      c.replace(dir);
      ++replaced;
    }
  };
  ConvertRows(rows, dir.root());
  EXPECT_EQ(replaced, 1);
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(rows.Field(row), "H22") << row;
  for (int row = 4; row <= kRowCount; ++row) EXPECT_EQ(rows.Field(row), c.later) << row;
  EXPECT_EQ(rows.messages, c.later.empty() ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sweep, ReplacedTable,
    ::testing::Values(
        ReplaceCase{"RewrittenInPlace",
                    [](const TTableDir& d) { d.Write("db1", "2010,R9\n"); }, "R9"},
        ReplaceCase{"RenamedOver",
                    [](const TTableDir& d) {
                      std::ofstream(d.path() / "db" / "new", std::ios::binary)
                          << MiBLine('x') << "\n2010,R10\n";
                      fs::rename(d.path() / "db" / "new", d.path() / "db" / "db1");
                    },
                    "R10"},
        ReplaceCase{"EmptiedToNoKey", [](const TTableDir& d) { d.Write("db1", ""); }, kError},
        ReplaceCase{"Removed", [](const TTableDir& d) { d.Remove("db1"); }, ""},
        ReplaceCase{"ReplacedByFolder",
                    [](const TTableDir& d) {
                      d.Remove("db1");
                      fs::create_directory(d.path() / "db" / "db1");
                    },
                    ""}),
    [](const ::testing::TestParamInfo<ReplaceCase>& info) { return info.param.name; });

// Inputs that do not fit a year text's slot are errors, never cut to a key.
TEST(Sweep, HugeInputsAreErrors) {
  TTableDir dir;
  dir.Write("db1", "2010,H22\n2010" + std::string(15, ' ') + ",H23\n");
  dir.Write("db2", "x,1\n");
  const auto before = Snapshot(dir);
  TRows rows;
  rows.inputs = {"2010" + std::string(kMiB, ' '), "2010", std::string(kMiB, '\0'),
                 "2010" + std::string(16, ' '), "2010" + std::string(15, ' '),
                 std::string(kMiB, ',')};
  ConvertRows(rows, dir.root());
  EXPECT_EQ(rows.messages, 0);
  // Blanks are no part of a year: 2010 with 16 of them, over 19 bytes, is
  // read as 2010; with a mebibyte of them it is too long to be read.
  const std::array<std::string, kRowCount> want = {kError, "H22", kError, "H22", "H23",
                                                   kError, "", "", "", ""};
  for (int row = 1; row <= kRowCount; ++row) EXPECT_EQ(rows.Field(row), want[row - 1]) << row;
  EXPECT_TRUE(Snapshot(dir) == before) << "tables changed";
}

}  // namespace
}  // namespace horone
